#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/shown_colour.h"

namespace core {

// A picture's colours cut down to a palette of at most `colours` entries by
// median cut, and each pixel's place in it.
//
// The colours are counted in cells of 5 bits a channel (32768 cells, each
// with its pixels and the sums of their 8-bit channels), so the work stays
// bounded whatever the picture. One box holds every cell that has pixels;
// while there are fewer boxes than `colours`, the box whose widest channel
// spans the most cells (more pixels first, then the earlier box, on a tie)
// and that holds more than one cell is split: its cells sorted along that
// channel (then by the cell's number, blue's bits highest, then green's,
// then red's) and cut after the first cell where at least half the box's
// pixels lie before the cut, the last cell always starting the second box.
// A palette entry is the mean of its box's pixels, rounded to nearest
// (halves up); a pixel takes the entry of the box that holds its cell.
struct MedianCut {
  std::vector<Bgr24> palette;
  std::vector<std::uint8_t> indices;  // one a pixel, in the order of `pixels`
};

// `pixels`: blue, green, red of each pixel; `colours`: 1 to 256.
MedianCut CutColours(std::span<const std::uint8_t> pixels, std::size_t colours);

}  // namespace core
