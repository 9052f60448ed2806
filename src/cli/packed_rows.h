#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "bmp/picture_rows.h"
#include "core/dither.h"
#include "core/indexed_packer.h"
#include "core/packed_shape.h"
#include "core/pixel_format.h"
#include "core/shown_colour.h"

namespace cli {

// Whether a picture's pixels are packed each on its own (the plain packing
// that the window's listing uses) or with their rounding error diffused.
enum class Dithering { Off, FloydSteinberg };

// A picture's rows packed into one pixel encoding, handed out top row first,
// one at a time: only one packed row is held at once. Writers take the rows
// as Shape() gives them (so many rows of so many bytes), not as pixels.
class PackedRows {
 public:
  // Pixels with opacity are laid over `background` first, when it is given
  // and the picture carries opacity; without it, a format with an alpha
  // channel takes the picture's opacity.
  PackedRows(bmp::PictureRows& picture, const core::PixelEncoding& encoding, Dithering dithering,
             std::optional<core::Bgr24> background);

  const core::PixelEncoding& Encoding() const { return encoding_; }
  const core::PackedShape& Shape() const { return shape_; }

  // Called with every row as it is packed, before Next returns it.
  void Watch(std::function<void(const std::uint8_t*)> watcher) { watcher_ = std::move(watcher); }

  // The next row down, Shape().bytesPerRow bytes, valid until the next call.
  // Called at most Shape().rows times.
  const std::uint8_t* Next();

  // Whether a row handed out so far had pixels not wholly opaque whose
  // opacity was dropped: neither laid over a background nor kept by the
  // format. Known for a picture read with its opacity kept.
  bool DroppedTransparency() const { return droppedTransparency_; }

 private:
  // Packs the next row's colours into row_.
  void PackColours();

  bmp::PictureRows& picture_;
  core::PixelEncoding encoding_;
  core::PackedShape shape_;
  std::optional<core::FloydSteinberg> dither_;
  std::optional<core::Bgr24> background_;
  bool keepsAlpha_;  // the format takes the picture's opacity
  bool droppedTransparency_ = false;
  std::vector<std::uint8_t> composited_;  // the row laid over the background
  std::vector<std::uint8_t> row_;
  // For a picture of palette indices packed plainly: packs by looking up.
  std::optional<core::IndexedRowPacker> indexed_;
  std::function<void(const std::uint8_t*)> watcher_;
};

}  // namespace cli
