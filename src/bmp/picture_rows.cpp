/*
 * Serves a picture top row first from one of two sources held in a variant: an image already
 * decoded, or rows read from the file on demand. ReadBmpRows picks the source from the file's
 * headers. ReadWhole can swap streamed rows for an image, but only before the first row is taken.
 */
#include "bmp/picture_rows.h"

#include <cstring>
#include <optional>

#include "bmp/file_head.h"
#include "bmp/image_builder.h"

namespace bmp {

std::int32_t PictureRows::Width() const {
  return std::visit([](const auto& source) { return source.Width(); }, source_);
}

std::int32_t PictureRows::Height() const {
  return std::visit([](const auto& source) { return source.Height(); }, source_);
}

bool PictureRows::HasAlpha() const {
  const auto* image = std::get_if<Image>(&source_);
  return image != nullptr && image->HasAlpha();
}

PictureRows::Row PictureRows::Next() {
  if (auto* rows = std::get_if<StreamedRows>(&source_)) return {rows->Next(), nullptr};
  const auto& image = std::get<Image>(source_);
  // Counts only image rows; streamed rows keep their own place.
  const std::int32_t y = nextRow_++;
  return {image.ScanLine(y), image.HasAlpha() ? image.AlphaLine(y) : nullptr};
}

void PictureRows::ReadWhole() {
  auto* rows = std::get_if<StreamedRows>(&source_);
  if (rows == nullptr) return;
  Image image = ImageBuilder::Blank(rows->Width(), rows->Height());
  const auto rowBytes = static_cast<std::size_t>(rows->Width()) * 3;
  for (std::int32_t y = 0; y < rows->Height(); ++y) {
    std::memcpy(ImageBuilder::Row(image, y), rows->Next(), rowBytes);
  }
  // Destroys the streamed rows, so `rows` dangles from here and IndexedPalette() gives nullptr.
  // nextRow_ is still 0, so Next starts at the top.
  source_ = std::move(image);
}

const Palette* PictureRows::IndexedPalette() const {
  const auto* rows = std::get_if<StreamedRows>(&source_);
  return rows != nullptr ? rows->IndexedPalette() : nullptr;
}

// Throws std::bad_variant_access once the source is an image.
int PictureRows::IndexBits() const { return std::get<StreamedRows>(source_).IndexBits(); }

const std::uint8_t* PictureRows::NextIndices() {
  return std::get<StreamedRows>(source_).NextIndices();
}

PictureRows ReadBmpRows(PictureInput input, const DecodeLimits& limits, Alpha alpha) {
  const std::optional<FileHead> head = ReadFileHead(input, limits);
  // Opacity, where it is wanted, comes with the picture decoded whole.
  if (head && !IsCompressed(head->format.encoding) &&
      !(alpha == Alpha::Keep && CarriesAlpha(head->format))) {
    return PictureRows(StreamedRows(std::move(input), *head));
  }
  // An empty file also lands here and becomes the 0 x 0 picture.
  return PictureRows(DecodeParts(ReadBmp(input, limits), limits, alpha));
}

}  // namespace bmp
