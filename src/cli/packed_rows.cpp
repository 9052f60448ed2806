#include "cli/packed_rows.h"

#include <algorithm>

#include "core/composite.h"
#include "core/pack_pixel.h"

namespace cli {

PackedRows::PackedRows(std::span<bmp::PictureRows> frames, const core::PixelEncoding& encoding,
                       Dithering dithering, std::optional<core::Bgr24> background)
    : frames_(frames),
      encoding_(encoding),
      shape_(core::PackedShape::Of(encoding, frames.front().Width(), frames.front().Height())),
      background_(frames.front().HasAlpha() ? background : std::nullopt),
      keepsAlpha_(frames.front().HasAlpha() && !background &&
                  core::BitsOf(*encoding.format, core::Channel::Alpha) > 0),
      row_(shape_.bytesPerRow) {
  if (background_) composited_.resize(static_cast<std::size_t>(std::max(shape_.width, 0)) * 3);
  if (dithering == Dithering::FloydSteinberg) dither_.emplace(encoding, shape_.width);
  const bmp::Palette* palette = frames.front().IndexedPalette();
  if (palette != nullptr && !dither_) {
    indexed_.emplace(palette->Colours(), encoding, frames.front().IndexBits());
  }
}

const std::uint8_t* PackedRows::Next() {
  if (rowInFrame_ == shape_.rows) {
    // Each frame is dithered as a picture of its own.
    ++frame_;
    rowInFrame_ = 0;
    if (dither_) dither_.emplace(encoding_, shape_.width);
  }
  ++rowInFrame_;
  if (indexed_) {
    indexed_->PackRow(frames_[frame_].NextIndices(), shape_.width, row_.data());
  } else {
    PackColours();
  }
  if (watcher_) watcher_(row_.data());
  return row_.data();
}

void PackedRows::PackColours() {
  const bmp::PictureRows::Row picture = frames_[frame_].Next();
  const std::uint8_t* pixels = picture.colours;
  if (background_) {
    core::CompositeRow(pixels, picture.alpha, shape_.width, *background_, composited_.data());
    pixels = composited_.data();
  }
  const std::uint8_t* alpha = keepsAlpha_ ? picture.alpha : nullptr;
  if (dither_) {
    dither_->PackRow(pixels, alpha, row_.data());
  } else {
    core::PackRow(encoding_, pixels, alpha, shape_.width, row_.data());
  }
}

}  // namespace cli
