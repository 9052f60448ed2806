#include "cli/packed_rows.h"

#include <algorithm>

#include "core/composite.h"

namespace cli {

PackedRows::PackedRows(bmp::PictureRows& picture, std::uint8_t code, Dithering dithering,
                       std::optional<core::Bgr24> background)
    : picture_(picture),
      code_(code),
      background_(picture.HasAlpha() ? background : std::nullopt),
      row_(static_cast<std::size_t>(std::max(picture.Width(), 0))) {
  if (background_) composited_.resize(row_.size() * 3);
  if (dithering == Dithering::FloydSteinberg) dither_.emplace(code, picture.Width());
  const bmp::Palette* palette = picture.IndexedPalette();
  if (palette != nullptr && !dither_)
    indexed_.emplace(palette->Colours(), code, picture.IndexBits());
}

const std::uint8_t* PackedRows::Next() {
  if (indexed_) {
    indexed_->PackRow(picture_.NextIndices(), Width(), row_.data());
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
    core::CompositeRow(pixels, picture.alpha, Width(), *background_, composited_.data());
    pixels = composited_.data();
  }
  if (dither_) {
    dither_->PackRow(pixels, row_.data());
  } else {
    core::PackRowInLayout(pixels, Width(), code_, row_.data());
  }
}

}  // namespace cli
