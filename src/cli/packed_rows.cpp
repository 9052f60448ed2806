#include "cli/packed_rows.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "cli/indexed_picture.h"
#include "core/composite.h"
#include "core/pack_pixel.h"

namespace cli {
namespace {

constexpr core::DitherKind KindOf(Dithering dithering) {
  switch (dithering) {
    case Dithering::Atkinson: return core::DitherKind::Atkinson;
    case Dithering::Ordered: return core::DitherKind::Ordered;
    default: return core::DitherKind::FloydSteinberg;
  }
}

bool IsGreyBelowAByte(const core::PixelFormat& format) {
  return core::IsBelowAByte(format) && !core::IsIndexed(format);
}

// By luma, the value of a grey pixel below a byte packed plainly: 1 bit
// whether the luma reaches `threshold`, more bits the luma's top bits.
std::vector<std::uint8_t> GreyLevels(const core::PixelFormat& format, std::uint8_t threshold) {
  std::vector<std::uint8_t> levels(256);
  for (unsigned luma = 0; luma < levels.size(); ++luma) {
    levels[luma] =
        static_cast<std::uint8_t>(format.bitsPerPixel == 1 ? (luma >= threshold ? 1u : 0u)
                                                           : luma >> (8 - format.bitsPerPixel));
  }
  return levels;
}

}  // namespace

PackedRows::PackedRows(std::span<bmp::PictureRows> frames, const Packing& packing,
                       const IndexedPicture* indexed)
    : frames_(frames),
      picture_(&frames.front()),
      dithering_(packing.dithering),
      encoding_(packing.encoding),
      layout_(packing.layout),
      shape_(core::PackedShape::Of(encoding_, picture_->Width(), picture_->Height(), layout_)),
      indexedPicture_(indexed),
      colourEncoding_(encoding_),
      background_(picture_->HasAlpha() ? packing.background : std::nullopt),
      keepsAlpha_(picture_->HasAlpha() && !packing.background &&
                  core::BitsOf(*encoding_.format, core::Channel::Alpha) > 0),
      row_(shape_.bytesPerRow) {
  const core::PixelFormat& format = *encoding_.format;
  if (core::IsIndexed(format) && (indexed == nullptr || frames.size() != 1)) {
    throw std::logic_error("an indexed format packs one indexed picture");
  }
  const bmp::PictureRows& picture = *picture_;
  const auto width = static_cast<std::size_t>(std::max(picture.Width(), 0));
  pixels_.resize(core::PixelRowBytes(format, picture.Width()));
  if (layout_.scan == core::Scan::Pages) page_.resize(width * core::kRowsPerPage);
  if (IsGreyBelowAByte(format)) {
    if (packing.invert) flip_ = static_cast<std::uint8_t>((1u << format.bitsPerPixel) - 1);
    if (packing.dithering == Dithering::Off) {
      colourEncoding_ = core::EncodingOf(core::FormatNamed("gray8"));
      levels_ = GreyLevels(format, packing.threshold);
    }
  }
  if (indexed != nullptr) return;
  if (background_) composited_.resize(width * 3);
  if (packing.dithering != Dithering::Off) {
    dither_.emplace(KindOf(packing.dithering), encoding_, picture.Width());
  }
  const bmp::Palette* palette = picture.IndexedPalette();
  if (palette != nullptr && !dither_) {
    indexed_.emplace(palette->Colours(), colourEncoding_, picture.IndexBits());
  }
}

void PackedRows::NextFrame() {
  picture_ = &frames_[static_cast<std::size_t>(picture_ - frames_.data()) + 1];
  rowsOfFrame_ = 0;
  pixelRow_ = 0;
  // Each frame is dithered as a picture of its own.
  if (dither_) dither_.emplace(KindOf(dithering_), encoding_, shape_.width);
}

const std::uint8_t* PackedRows::PixelRow() {
  const std::uint8_t* pixels = pixels_.data();
  if (indexedPicture_ != nullptr) {
    pixels = indexedPicture_->Row(pixelRow_);
  } else if (indexed_) {
    indexed_->PackRow(picture_->NextIndices(), shape_.width, pixels_.data());
  } else {
    PackColours();
  }
  if (!levels_.empty()) {
    for (std::uint8_t& value : pixels_) value = levels_[value];
  }
  ++pixelRow_;
  if (watcher_) watcher_(pixels);
  return pixels;
}

const std::uint8_t* PackedRows::Next() {
  if (rowsOfFrame_ == shape_.rows) NextFrame();
  ++rowsOfFrame_;
  const core::PixelFormat& format = *encoding_.format;
  if (layout_.scan == core::Scan::Pages) {
    std::array<const std::uint8_t*, core::kRowsPerPage> rows{};
    int count = 0;
    for (; count < core::kRowsPerPage && pixelRow_ < shape_.height; ++count) {
      std::uint8_t* at = page_.data() + static_cast<std::size_t>(count) * pixels_.size();
      std::memcpy(at, PixelRow(), pixels_.size());
      rows[static_cast<std::size_t>(count)] = at;
    }
    core::PackPage(rows, count, shape_.width, flip_, row_.data());
    return row_.data();
  }
  const std::uint8_t* pixels = PixelRow();
  if (core::IsBelowAByte(format)) {
    core::PackBitRow(pixels, shape_.width, format.bitsPerPixel, layout_.bitOrder, flip_,
                     row_.data());
    return row_.data();
  }
  // Rows padded to an alignment carry their pixels at the start.
  if (row_.size() == pixels_.size()) return pixels;
  std::memcpy(row_.data(), pixels, pixels_.size());
  return row_.data();
}

void PackedRows::PackColours() {
  const bmp::PictureRows::Row picture = picture_->Next();
  const std::uint8_t* pixels = picture.colours;
  if (background_) {
    core::CompositeRow(pixels, picture.alpha, shape_.width, *background_, composited_.data());
    pixels = composited_.data();
  }
  const std::uint8_t* alpha = keepsAlpha_ ? picture.alpha : nullptr;
  if (picture.alpha != nullptr && !background_ && !keepsAlpha_ && !droppedTransparency_) {
    droppedTransparency_ = core::AnyTransparent(picture.alpha, shape_.width);
  }
  if (dither_) {
    dither_->PackRow(pixels, alpha, pixels_.data());
  } else {
    core::PackRow(colourEncoding_, pixels, alpha, shape_.width, pixels_.data());
  }
}

}  // namespace cli
