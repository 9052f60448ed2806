#include "cli/packed_rows.h"

#include <algorithm>

namespace cli {

PackedRows::PackedRows(const bmp::Image& image, std::uint8_t code, Dithering dithering)
    : image_(image),
      packer_(core::PixelPacker::For(code)),
      row_(static_cast<std::size_t>(std::max(image.Width(), 0))) {
  if (dithering == Dithering::FloydSteinberg) dither_.emplace(code, image.Width());
}

const std::uint8_t* PackedRows::Next() {
  const std::uint8_t* pixels = image_.ScanLine(nextRow_++);
  if (dither_) {
    dither_->PackRow(pixels, row_.data());
  } else {
    core::PackRow(pixels, Width(), packer_, row_.data());
  }
  if (watcher_) watcher_(row_.data());
  return row_.data();
}

}  // namespace cli
