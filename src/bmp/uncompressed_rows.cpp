#include "bmp/uncompressed_rows.h"

#include <string>

#include "bmp/bitfields.h"
#include "bmp/byte_reader.h"
#include "bmp/image_builder.h"
#include "bmp/linear_light.h"
#include "bmp/pixel_store.h"

namespace bmp {
namespace {

// The stored bytes of picture row `row` (0 at the top).
const std::uint8_t* StoredRow(std::span<const std::uint8_t> file, const PictureFormat& format,
                              std::int32_t row) {
  const std::int32_t stored = format.order == RowOrder::BottomUp ? format.height - 1 - row : row;
  return file.data() + format.pixelOffset + static_cast<std::size_t>(stored) * format.stride;
}

// Converts every row: pixelAt(in, x) gives the pixel word (see
// pixel_store.h) of pixel x of the stored row that starts at `in`.
template <class PixelAt>
void ConvertRows(std::span<const std::uint8_t> file, const PictureFormat& format, Image& image,
                 PixelAt pixelAt) {
  for (std::int32_t y = 0; y < format.height; ++y) {
    const std::uint8_t* in = StoredRow(file, format, y);
    StoreRow(ImageBuilder::Row(image, y), format.width,
             [&](std::int32_t x) { return pixelAt(in, static_cast<std::uint32_t>(x)); });
  }
}

template <unsigned kBits>
void ExpandIndexedRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                       const Palette& palette, Image& image) {
  constexpr unsigned kPerByte = 8 / kBits;
  constexpr unsigned kMask = (1u << kBits) - 1;
  ConvertRows(file, format, image, [&](const std::uint8_t* in, std::uint32_t x) {
    // The leftmost pixel sits in the most significant bits of its byte.
    const unsigned shift = 8 - kBits - (x % kPerByte) * kBits;
    return palette[static_cast<std::uint8_t>((in[x / kPerByte] >> shift) & kMask)];
  });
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
  if (red.IsWholeByte() && green.IsWholeByte() && blue.IsWholeByte()) {
    // Shifts held by value: the byte stores of the rows could alias them.
    const int blueShift = blue.Shift();
    const int greenShift = green.Shift();
    const int redShift = red.Shift();
    ConvertRows(file, format, image, [=](const std::uint8_t* in, std::uint32_t x) {
      const std::uint32_t pixel = LoadPixel<kBytes>(in + x * kBytes);
      return ((pixel >> blueShift) & 0xFF) | (((pixel >> greenShift) & 0xFF) << 8) |
             (((pixel >> redShift) & 0xFF) << 16);
    });
    return;
  }
  if (red.HasTable() && green.HasTable() && blue.HasTable()) {
    ConvertRows(file, format, image, [&](const std::uint8_t* in, std::uint32_t x) {
      const std::uint32_t pixel = LoadPixel<kBytes>(in + x * kBytes);
      return PixelWord(blue.Lookup(pixel), green.Lookup(pixel), red.Lookup(pixel));
    });
    return;
  }
  // A channel wider than the tables; rare enough to be computed per pixel.
  ConvertRows(file, format, image, [&](const std::uint8_t* in, std::uint32_t x) {
    const std::uint32_t pixel = LoadPixel<kBytes>(in + x * kBytes);
    const auto scale = [pixel](const ChannelScale& channel) {
      return channel.HasTable() ? channel.Lookup(pixel) : channel.Compute(pixel);
    };
    return PixelWord(scale(blue), scale(green), scale(red));
  });
}

// The opacity of masked pixels, for a picture that keeps it.
template <unsigned kBytes>
void UnpackAlphaRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                     Image& image) {
  const ChannelScale alpha(format.masks.alpha);
  for (std::int32_t y = 0; y < format.height; ++y) {
    const std::uint8_t* in = StoredRow(file, format, y);
    std::uint8_t* out = ImageBuilder::AlphaRow(image, y);
    for (std::int32_t x = 0; x < format.width; ++x) {
      const std::uint32_t pixel = LoadPixel<kBytes>(in + static_cast<std::size_t>(x) * kBytes);
      out[x] = alpha.HasTable() ? alpha.Lookup(pixel) : alpha.Compute(pixel);
    }
  }
}

// 32-bit pixels with blue, green and red in their first three bytes: the
// fourth byte of each word is overwritten by the next pixel.
void CopyBgrxRows(std::span<const std::uint8_t> file, const PictureFormat& format, Image& image) {
  ConvertRows(file, format, image,
              [](const std::uint8_t* in, std::uint32_t x) { return LoadU32(in + 4 * x); });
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
    case 8: return ExpandIndexedRows<8>(file, format, palette, image);
    default: break;
  }
  throw DecodeError(DecodeError::Kind::Unsupported,
                    std::to_string(format.bitCount) + "-bit palette pictures are not supported");
}

void DecodeMaskedRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                      Image& image) {
  switch (format.bitCount) {
    case 16: UnpackMaskedRows<2>(file, format, image); break;
    case 32:
      if (IsBgrx32(format.masks, format.bitCount)) {
        CopyBgrxRows(file, format, image);
      } else {
        UnpackMaskedRows<4>(file, format, image);
      }
      break;
    default:
      throw DecodeError(DecodeError::Kind::Unsupported,
                        std::to_string(format.bitCount) + "-bit masked pictures are not supported");
  }
  if (image.HasAlpha()) {
    if (format.bitCount == 16) {
      UnpackAlphaRows<2>(file, format, image);
    } else {
      UnpackAlphaRows<4>(file, format, image);
    }
  }
}

void DecodeRgba64Rows(std::span<const std::uint8_t> file, const PictureFormat& format,
                      Image& image) {
  const LinearToSrgb& curve = LinearToSrgb::Table();
  ConvertRows(file, format, image, [&](const std::uint8_t* in, std::uint32_t x) {
    const std::uint8_t* pixel = in + 8 * x;
    return PixelWord(curve.Colour(LoadU16(pixel)), curve.Colour(LoadU16(pixel + 2)),
                     curve.Colour(LoadU16(pixel + 4)));
  });
  if (!image.HasAlpha()) return;
  for (std::int32_t y = 0; y < format.height; ++y) {
    const std::uint8_t* in = StoredRow(file, format, y);
    std::uint8_t* out = ImageBuilder::AlphaRow(image, y);
    for (std::int32_t x = 0; x < format.width; ++x) {
      out[x] = curve.Alpha(LoadU16(in + 8 * static_cast<std::size_t>(x) + 6));
    }
  }
}

}  // namespace bmp
