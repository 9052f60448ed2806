#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "bmp/picture_rows.h"
#include "core/bit_rows.h"
#include "core/dither.h"
#include "core/indexed_packer.h"
#include "core/packed_shape.h"
#include "core/pixel_format.h"
#include "core/shown_colour.h"

namespace cli {

struct IndexedPicture;

// Whether a picture's pixels are packed each on its own (the plain packing
// that the window's listing uses) or with their rounding error spread.
enum class Dithering { Off, FloydSteinberg, Atkinson, Ordered };

// The light level from which a 1-bit grey pixel is 1, unless --threshold
// says otherwise.
inline constexpr std::uint8_t kDefaultThreshold = 128;

// How a picture's pixels become bytes.
struct Packing {
  core::PixelEncoding encoding;
  Dithering dithering = Dithering::Off;
  std::optional<core::Bgr24> background;  // what transparency is laid over; none drops it
  core::RowLayout layout{};
  std::uint8_t threshold = kDefaultThreshold;  // of a 1-bit grey pixel packed plainly
  bool invert = false;                         // grey below a byte: every value the other way round
};

// A picture's rows packed into one pixel encoding, handed out top row first,
// one at a time: only one packed row (or page) is held at once. Writers take
// the rows as Shape() gives them (so many rows of so many bytes), not as
// pixels. The frames of an animation follow one another, each packed as a
// picture of its own.
class PackedRows {
 public:
  // Pixels with opacity are laid over `background` first, when it is given
  // and the picture carries opacity; without it, a format with an alpha
  // channel takes the picture's opacity. An indexed format takes its
  // indices from `indexed`, which must be given for one.
  // `frames` (at least one, all of one size, kind and opacity) stay the
  // caller's; an indexed picture is one frame.
  PackedRows(std::span<bmp::PictureRows> frames, const Packing& packing,
             const IndexedPicture* indexed = nullptr);
  PackedRows(bmp::PictureRows& picture, const Packing& packing,
             const IndexedPicture* indexed = nullptr)
      : PackedRows(std::span<bmp::PictureRows>(&picture, 1), packing, indexed) {}
  PackedRows(bmp::PictureRows& picture, const core::PixelEncoding& encoding, Dithering dithering,
             std::optional<core::Bgr24> background)
      : PackedRows(picture, Packing{encoding, dithering, background}) {}

  const core::PixelEncoding& Encoding() const { return encoding_; }
  // The shape of one frame.
  const core::PackedShape& Shape() const { return shape_; }
  std::size_t Frames() const { return frames_.size(); }

  // Called with every row of pixels as it is packed, top row first, before
  // Next returns what holds it: BytesPerPixel bytes a pixel, a pixel below a
  // byte in a byte of its own (its value in the low bits, before --invert).
  void Watch(std::function<void(const std::uint8_t*)> watcher) { watcher_ = std::move(watcher); }

  // The next row down, Shape().bytesPerRow bytes, valid until the next call;
  // after the last row of a frame, the first of the next. Called at most
  // Frames() * Shape().rows times.
  const std::uint8_t* Next();

  // Whether a row handed out so far had pixels not wholly opaque whose
  // opacity was dropped: neither laid over a background nor kept by the
  // format. Known for a picture read with its opacity kept.
  bool DroppedTransparency() const { return droppedTransparency_; }

 private:
  // The next row of pixels, a pixel a byte or more.
  const std::uint8_t* PixelRow();
  // Packs the next row's colours into pixels_.
  void PackColours();

  // Starts the next frame.
  void NextFrame();

  std::span<bmp::PictureRows> frames_;
  bmp::PictureRows* picture_;     // the frame being packed
  std::int32_t rowsOfFrame_ = 0;  // of it handed out
  Dithering dithering_;
  core::PixelEncoding encoding_;
  core::RowLayout layout_;
  core::PackedShape shape_;
  const IndexedPicture* indexedPicture_;
  // What colours are packed into before levels_ (gray8 for grey below a
  // byte packed plainly, which levels_ then maps).
  core::PixelEncoding colourEncoding_;
  std::vector<std::uint8_t> levels_;  // by luma: the value of a grey pixel below a byte
  std::uint8_t flip_ = 0;             // XORed into every value below a byte
  std::optional<core::Dither> dither_;
  std::optional<core::Bgr24> background_;
  bool keepsAlpha_;  // the format takes the picture's opacity
  bool droppedTransparency_ = false;
  std::vector<std::uint8_t> composited_;  // the row laid over the background
  std::vector<std::uint8_t> pixels_;      // one row of pixels
  std::vector<std::uint8_t> page_;        // a page's rows of pixels
  std::vector<std::uint8_t> row_;         // the packed row
  std::int32_t pixelRow_ = 0;             // the next row of pixels
  // For a picture of palette indices packed plainly: packs by looking up.
  std::optional<core::IndexedRowPacker> indexed_;
  std::function<void(const std::uint8_t*)> watcher_;
};

}  // namespace cli
