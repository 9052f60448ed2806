#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "bmp/picture_rows.h"
#include "core/dither.h"
#include "core/indexed_packer.h"
#include "core/pack_pixel.h"
#include "core/shown_colour.h"

namespace cli {

// Whether a picture's pixels are packed each on its own (the plain packing
// that the window's listing uses) or with their rounding error diffused.
enum class Dithering { Off, FloydSteinberg };

// A picture's rows packed into one layout, one byte a pixel, handed out top
// row first, one at a time: only one packed row is held at once.
class PackedRows {
 public:
  // Pixels with opacity are laid over `background` first, when it is given
  // and the picture carries opacity.
  PackedRows(bmp::PictureRows& picture, std::uint8_t code, Dithering dithering,
             std::optional<core::Bgr24> background);

  std::int32_t Width() const { return picture_.Width(); }
  std::int32_t Height() const { return picture_.Height(); }

  // Called with every row as it is packed, before Next returns it.
  void Watch(std::function<void(const std::uint8_t*)> watcher) { watcher_ = std::move(watcher); }

  // The next row down, Width() bytes, valid until the next call. Called at
  // most Height() times.
  const std::uint8_t* Next();

 private:
  // Packs the next row's colours into row_.
  void PackColours();

  bmp::PictureRows& picture_;
  std::uint8_t code_;
  std::optional<core::FloydSteinberg> dither_;
  std::optional<core::Bgr24> background_;
  std::vector<std::uint8_t> composited_;  // the row laid over the background
  std::vector<std::uint8_t> row_;
  // For a picture of palette indices packed plainly: packs by looking up.
  std::optional<core::IndexedRowPacker> indexed_;
  std::function<void(const std::uint8_t*)> watcher_;
};

}  // namespace cli
