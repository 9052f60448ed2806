#include "metafile/dib.h"

#include <algorithm>
#include <vector>

#include "metafile/record_fields.h"

namespace metafile {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint64_t kMaxPixelsPerBitmap = std::uint64_t{1} << 24;

// A BMP file header in front of the bitmap. A pixel offset of 0 tells the
// decoder that the pixels follow the colour table.
std::vector<std::uint8_t> WithFileHeader(std::span<const std::uint8_t> info,
                                         std::span<const std::uint8_t> bits,
                                         std::uint32_t pixelOffset) {
  std::vector<std::uint8_t> file(kFileHeaderSize + info.size() + bits.size());
  file[0] = 'B';
  file[1] = 'M';
  for (std::size_t i = 0; i < 4; ++i)
    file[10 + i] = static_cast<std::uint8_t>(pixelOffset >> (8 * i));
  std::copy(info.begin(), info.end(), file.begin() + kFileHeaderSize);
  std::copy(bits.begin(), bits.end(),
            file.begin() + static_cast<std::ptrdiff_t>(kFileHeaderSize + info.size()));
  return file;
}

constexpr std::uint32_t kCoreHeaderSize = 12;

// Core headers are always stored bottom-up; the others unless their height is
// negative.
bool StoredBottomUp(std::span<const std::uint8_t> info) {
  const RecordFields header(info);
  return header.U32(0) == kCoreHeaderSize || header.I32(8) > 0;
}

}  // namespace

std::int64_t SourceTopRow(std::span<const std::uint8_t> info, std::int64_t imageHeight,
                          std::int64_t y, std::int64_t height, SourceRows rows) {
  if (rows == SourceRows::FromTop || !StoredBottomUp(info)) return y;
  return imageHeight - y - height;
}

std::shared_ptr<const bmp::Image> DibDecoder::Decode(std::span<const std::uint8_t> info,
                                                     std::span<const std::uint8_t> bits) {
  if (info.empty() || bits.empty()) return nullptr;
  return DecodeFile(
      WithFileHeader(info, bits, static_cast<std::uint32_t>(kFileHeaderSize + info.size())));
}

std::shared_ptr<const bmp::Image> DibDecoder::DecodePacked(std::span<const std::uint8_t> dib) {
  if (dib.empty()) return nullptr;
  return DecodeFile(WithFileHeader(dib, {}, 0));
}

std::shared_ptr<const bmp::Image> DibDecoder::DecodeFile(std::vector<std::uint8_t> file) {
  if (remainingPixels_ == 0) return nullptr;
  try {
    bmp::Image image = bmp::Decode(
        std::move(file), bmp::DecodeLimits{std::min(kMaxPixelsPerBitmap, remainingPixels_)});
    const auto pixels =
        static_cast<std::uint64_t>(image.Width()) * static_cast<std::uint64_t>(image.Height());
    if (pixels == 0) return nullptr;
    remainingPixels_ -= pixels;
    return std::make_shared<const bmp::Image>(std::move(image));
  } catch (const bmp::DecodeError&) {
    return nullptr;  // a bitmap that cannot be read is left out of the picture
  }
}

}  // namespace metafile
