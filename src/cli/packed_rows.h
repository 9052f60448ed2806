#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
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
// as Shape() gives them (so many rows of so many bytes), not as pixels. The
// frames of an animation follow one another, each packed as a picture of
// its own.
class PackedRows {
 public:
  // Pixels with opacity are laid over `background` first, when it is given
  // and the picture carries opacity; without it, a format with an alpha
  // channel takes the picture's opacity. `frames` (at least one, all of
  // one size and kind) stay the caller's.
  PackedRows(std::span<bmp::PictureRows> frames, const core::PixelEncoding& encoding,
             Dithering dithering, std::optional<core::Bgr24> background);

  const core::PixelEncoding& Encoding() const { return encoding_; }
  // The shape of one frame.
  const core::PackedShape& Shape() const { return shape_; }
  std::size_t Frames() const { return frames_.size(); }

  // Called with every row as it is packed, before Next returns it.
  void Watch(std::function<void(const std::uint8_t*)> watcher) { watcher_ = std::move(watcher); }

  // The next row down, Shape().bytesPerRow bytes, valid until the next call;
  // after the last row of a frame, the first of the next. Called at most
  // Frames() * Shape().rows times.
  const std::uint8_t* Next();

 private:
  // Packs the next row's colours into row_.
  void PackColours();

  std::span<bmp::PictureRows> frames_;
  std::size_t frame_ = 0;        // the frame being packed
  std::int32_t rowInFrame_ = 0;  // the rows of it handed out
  core::PixelEncoding encoding_;
  core::PackedShape shape_;
  std::optional<core::FloydSteinberg> dither_;
  std::optional<core::Bgr24> background_;
  bool keepsAlpha_;                       // the format takes the picture's opacity
  std::vector<std::uint8_t> composited_;  // the row laid over the background
  std::vector<std::uint8_t> row_;
  // For a picture of palette indices packed plainly: packs by looking up.
  std::optional<core::IndexedRowPacker> indexed_;
  std::function<void(const std::uint8_t*)> watcher_;
};

}  // namespace cli
