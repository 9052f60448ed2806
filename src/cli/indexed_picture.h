#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "bmp/picture_rows.h"
#include "core/shown_colour.h"

namespace cli {

// A picture as indices into a palette of its own, one index a byte, read
// whole: an indexed format's palette must be known before its first row is
// written.
struct IndexedPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<core::Bgr24> palette;
  std::vector<std::uint8_t> indices;  // row by row, top row first
  bool droppedTransparency = false;   // pixels partly or wholly transparent were taken as opaque

  const std::uint8_t* Row(std::int32_t y) const {
    return indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
  }
};

// Reads every row of `picture` into a palette of at most 2^bits colours.
// A picture whose reader gives palette indices (a BMP palette picture) of at
// most `bits` bits keeps its palette and its indices as they are; of more
// bits, the entries it uses, each colour once, in the order of their indices,
// where they are few enough. A picture of colours with at most 2^bits
// distinct ones keeps exactly those, in the order they first appear (rows top
// down, pixels left to right). Any other is cut down by core::CutColours.
// Transparency is laid over `background` where given, else dropped (and
// noted in droppedTransparency).
IndexedPicture IndexPicture(bmp::PictureRows& picture, int bits,
                            std::optional<core::Bgr24> background);

}  // namespace cli
