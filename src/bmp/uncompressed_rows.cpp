#include "bmp/uncompressed_rows.h"

#include <cstring>

#include "bmp/bitfields.h"
#include "bmp/byte_reader.h"
#include "bmp/image_builder.h"

namespace bmp {
namespace {

// The stored bytes of picture row `row` (0 at the top).
const std::uint8_t* StoredRow(std::span<const std::uint8_t> file, const PictureFormat& format,
                              std::int32_t row) {
  const std::int32_t stored = format.order == RowOrder::BottomUp ? format.height - 1 - row : row;
  return file.data() + format.pixelOffset + static_cast<std::size_t>(stored) * format.stride;
}

template <unsigned kBits>
void ExpandIndexedRow(const std::uint8_t* in, std::int32_t width, const Palette& palette,
                      std::uint8_t* out) {
  constexpr unsigned kPerByte = 8 / kBits;
  constexpr unsigned kMask = (1u << kBits) - 1;
  for (std::int32_t x = 0; x < width; ++x, out += 3) {
    const auto column = static_cast<unsigned>(x);
    // The leftmost pixel sits in the most significant bits of its byte.
    const unsigned shift = 8 - kBits - (column % kPerByte) * kBits;
    const auto index = static_cast<std::uint8_t>((in[column / kPerByte] >> shift) & kMask);
    std::memcpy(out, palette[index].data(), 3);
  }
}

template <unsigned kBits>
void ExpandIndexedRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                       const Palette& palette, Image& image) {
  for (std::int32_t y = 0; y < format.height; ++y) {
    ExpandIndexedRow<kBits>(StoredRow(file, format, y), format.width, palette,
                            ImageBuilder::Row(image, y));
  }
}

template <unsigned kBytes>
std::uint32_t LoadPixel(const std::uint8_t* bytes) {
  if constexpr (kBytes == 2) {
    return LoadU16(bytes);
  } else {
    return LoadU32(bytes);
  }
}

template <unsigned kBytes>
void UnpackMaskedRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                      Image& image) {
  const ChannelScale red(format.masks.red);
  const ChannelScale green(format.masks.green);
  const ChannelScale blue(format.masks.blue);
  for (std::int32_t y = 0; y < format.height; ++y) {
    const std::uint8_t* in = StoredRow(file, format, y);
    std::uint8_t* out = ImageBuilder::Row(image, y);
    for (std::int32_t x = 0; x < format.width; ++x, in += kBytes, out += 3) {
      const std::uint32_t pixel = LoadPixel<kBytes>(in);
      out[0] = blue(pixel);
      out[1] = green(pixel);
      out[2] = red(pixel);
    }
  }
}

// 32-bit pixels with blue, green and red in their first three bytes.
void CopyBgrxRows(std::span<const std::uint8_t> file, const PictureFormat& format, Image& image) {
  for (std::int32_t y = 0; y < format.height; ++y) {
    const std::uint8_t* in = StoredRow(file, format, y);
    std::uint8_t* out = ImageBuilder::Row(image, y);
    for (std::int32_t x = 0; x < format.width; ++x, in += 4, out += 3) {
      std::memcpy(out, in, 3);
    }
  }
}

}  // namespace

Image AdoptBgr24Rows(std::vector<std::uint8_t> file, const PictureFormat& format) {
  const auto stride = static_cast<std::ptrdiff_t>(format.stride);
  std::size_t topRow = format.pixelOffset;
  if (format.order == RowOrder::BottomUp) {
    topRow += static_cast<std::size_t>(format.height - 1) * format.stride;
  }
  return ImageBuilder::Adopt(std::move(file), topRow,
                             format.order == RowOrder::BottomUp ? -stride : stride, format.width,
                             format.height);
}

void DecodeIndexedRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                       const Palette& palette, Image& image) {
  switch (format.bitCount) {
    case 1: return ExpandIndexedRows<1>(file, format, palette, image);
    case 2: return ExpandIndexedRows<2>(file, format, palette, image);
    case 4: return ExpandIndexedRows<4>(file, format, palette, image);
    default: return ExpandIndexedRows<8>(file, format, palette, image);
  }
}

void DecodeMaskedRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                      Image& image) {
  if (IsBgrx32(format.masks, format.bitCount)) return CopyBgrxRows(file, format, image);
  if (format.bitCount == 16) return UnpackMaskedRows<2>(file, format, image);
  return UnpackMaskedRows<4>(file, format, image);
}

}  // namespace bmp
