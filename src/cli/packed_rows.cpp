#include "cli/packed_rows.h"

#include <algorithm>

#include "core/composite.h"

namespace cli {

PackedRows::PackedRows(const bmp::Image& image, std::uint8_t code, Dithering dithering,
                       std::optional<core::Bgr24> background)
    : image_(image),
      packer_(core::PixelPacker::For(code)),
      background_(image.HasAlpha() ? background : std::nullopt),
      row_(static_cast<std::size_t>(std::max(image.Width(), 0))) {
  if (background_) composited_.resize(row_.size() * 3);
  if (dithering == Dithering::FloydSteinberg) dither_.emplace(code, image.Width());
}

const std::uint8_t* PackedRows::Next() {
  const std::int32_t y = nextRow_++;
  const std::uint8_t* pixels = image_.ScanLine(y);
  if (background_) {
    core::CompositeRow(pixels, image_.AlphaLine(y), Width(), *background_, composited_.data());
    pixels = composited_.data();
  }
  if (dither_) {
    dither_->PackRow(pixels, row_.data());
  } else {
    core::PackRow(pixels, Width(), packer_, row_.data());
  }
  if (watcher_) watcher_(row_.data());
  return row_.data();
}

}  // namespace cli
