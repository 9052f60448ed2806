#include "cli/packed_rows.h"

#include <algorithm>

#include "core/composite.h"
#include "core/pack_pixel.h"

namespace cli {

PackedRows::PackedRows(bmp::PictureRows& picture, const core::PixelEncoding& encoding,
                       Dithering dithering, std::optional<core::Bgr24> background)
    : picture_(picture),
      encoding_(encoding),
      shape_(core::PackedShape::Of(encoding, picture.Width(), picture.Height())),
      background_(picture.HasAlpha() ? background : std::nullopt),
      keepsAlpha_(picture.HasAlpha() && !background &&
                  core::BitsOf(*encoding.format, core::Channel::Alpha) > 0),
      row_(shape_.bytesPerRow) {
  if (background_) composited_.resize(static_cast<std::size_t>(std::max(picture.Width(), 0)) * 3);
  if (dithering == Dithering::FloydSteinberg) dither_.emplace(encoding, picture.Width());
  const bmp::Palette* palette = picture.IndexedPalette();
  if (palette != nullptr && !dither_) {
    indexed_.emplace(palette->Colours(), encoding, picture.IndexBits());
  }
}

const std::uint8_t* PackedRows::Next() {
  if (indexed_) {
    indexed_->PackRow(picture_.NextIndices(), shape_.width, row_.data());
  } else {
    PackColours();
  }
  if (watcher_) watcher_(row_.data());
  return row_.data();
}

void PackedRows::PackColours() {
  const bmp::PictureRows::Row picture = picture_.Next();
  const std::uint8_t* pixels = picture.colours;
  if (background_) {
    core::CompositeRow(pixels, picture.alpha, shape_.width, *background_, composited_.data());
    pixels = composited_.data();
  }
  const std::uint8_t* alpha = keepsAlpha_ ? picture.alpha : nullptr;
  if (picture.alpha != nullptr && !background_ && !keepsAlpha_ && !droppedTransparency_) {
    droppedTransparency_ = std::any_of(picture.alpha, picture.alpha + shape_.width,
                                       [](std::uint8_t a) { return a != 0xFF; });
  }
  if (dither_) {
    dither_->PackRow(pixels, alpha, row_.data());
  } else {
    core::PackRow(encoding_, pixels, alpha, shape_.width, row_.data());
  }
}

}  // namespace cli
