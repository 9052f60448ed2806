#include "bmp/uncompressed_rows.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "bmp/bitfields.h"
#include "bmp/byte_reader.h"
#include "bmp/image_builder.h"
#include "bmp/linear_light.h"
#include "bmp/pixel_store.h"
#include "core/indexed_packer.h"

namespace bmp {
namespace {

// The stored bytes of picture row `row` (0 at the top).
const std::uint8_t* StoredRow(std::span<const std::uint8_t> file, const PictureFormat& format,
                              std::int32_t row) {
  const std::int32_t stored = format.order == RowOrder::BottomUp ? format.height - 1 - row : row;
  return file.data() + format.pixelOffset + static_cast<std::size_t>(stored) * format.stride;
}

// A converter of rows: pixelAt(in, x) gives the pixel word (see
// pixel_store.h) of pixel x of the stored row that starts at `in`.
template <class PixelAt>
RowConverter EachPixel(std::int32_t width, PixelAt pixelAt) {
  return [width, pixelAt](const std::uint8_t* in, std::uint8_t* out) {
    StoreRow(out, width,
             [&](std::int32_t x) { return pixelAt(in, static_cast<std::uint32_t>(x)); });
  };
}

template <int kBits>
RowConverter IndexedConverter(std::int32_t width, const Palette& palette) {
  constexpr std::uint32_t kPerByte = 8 / kBits;
  return EachPixel(width, [palette](const std::uint8_t* in, std::uint32_t x) {
    return palette[static_cast<std::uint8_t>(
        core::IndexInByte(in[x / kPerByte], kBits, static_cast<int>(x % kPerByte)))];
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
RowConverter MaskedConverter(const PictureFormat& format) {
  const ChannelScale red(format.masks.red);
  const ChannelScale green(format.masks.green);
  const ChannelScale blue(format.masks.blue);
  if (red.IsWholeByte() && green.IsWholeByte() && blue.IsWholeByte()) {
    // Shifts held by value: the byte stores of the rows could alias them.
    const int blueShift = blue.Shift();
    const int greenShift = green.Shift();
    const int redShift = red.Shift();
    return EachPixel(format.width, [=](const std::uint8_t* in, std::uint32_t x) {
      const std::uint32_t pixel = LoadPixel<kBytes>(in + x * kBytes);
      return ((pixel >> blueShift) & 0xFF) | (((pixel >> greenShift) & 0xFF) << 8) |
             (((pixel >> redShift) & 0xFF) << 16);
    });
  }
  if (red.HasTable() && green.HasTable() && blue.HasTable()) {
    return EachPixel(format.width, [=](const std::uint8_t* in, std::uint32_t x) {
      const std::uint32_t pixel = LoadPixel<kBytes>(in + x * kBytes);
      return PixelWord(blue.Lookup(pixel), green.Lookup(pixel), red.Lookup(pixel));
    });
  }
  // A channel wider than the tables; rare enough to be computed per pixel.
  return EachPixel(format.width, [=](const std::uint8_t* in, std::uint32_t x) {
    const std::uint32_t pixel = LoadPixel<kBytes>(in + x * kBytes);
    const auto scale = [pixel](const ChannelScale& channel) {
      return channel.HasTable() ? channel.Lookup(pixel) : channel.Compute(pixel);
    };
    return PixelWord(scale(blue), scale(green), scale(red));
  });
}

RowConverter MaskedConverter(const PictureFormat& format) {
  switch (format.bitCount) {
    case 16: return MaskedConverter<2>(format);
    case 32:
      if (IsBgrx32(format.masks, format.bitCount)) {
        // Blue, green and red in the first three bytes: the fourth byte of
        // each word is overwritten by the next pixel.
        return EachPixel(format.width, [](const std::uint8_t* in, std::uint32_t x) {
          return LoadU32(in + 4 * x);
        });
      }
      return MaskedConverter<4>(format);
    default: break;
  }
  throw DecodeError(DecodeError::Kind::Unsupported,
                    std::to_string(format.bitCount) + "-bit masked pictures are not supported");
}

RowConverter IndexedConverter(const PictureFormat& format, const Palette& palette) {
  switch (format.bitCount) {
    case 1: return IndexedConverter<1>(format.width, palette);
    case 2: return IndexedConverter<2>(format.width, palette);
    case 4: return IndexedConverter<4>(format.width, palette);
    case 8: return IndexedConverter<8>(format.width, palette);
    default: break;
  }
  throw DecodeError(DecodeError::Kind::Unsupported,
                    std::to_string(format.bitCount) + "-bit palette pictures are not supported");
}

RowConverter Rgba64Converter(std::int32_t width) {
  const LinearToSrgb* curve = &LinearToSrgb::Table();
  return EachPixel(width, [curve](const std::uint8_t* in, std::uint32_t x) {
    const std::uint8_t* pixel = in + 8 * x;
    return PixelWord(curve->Colour(LoadU16(pixel)), curve->Colour(LoadU16(pixel + 2)),
                     curve->Colour(LoadU16(pixel + 4)));
  });
}

// Fills the opacity rows: opacity(in, x) gives the opacity of pixel x of the
// stored row that starts at `in`.
template <class Opacity>
void FillAlphaRows(std::span<const std::uint8_t> file, const PictureFormat& format, Image& image,
                   Opacity opacity) {
  for (std::int32_t y = 0; y < format.height; ++y) {
    const std::uint8_t* in = StoredRow(file, format, y);
    std::uint8_t* out = ImageBuilder::AlphaRow(image, y);
    for (std::int32_t x = 0; x < format.width; ++x) {
      out[x] = opacity(in, static_cast<std::size_t>(x));
    }
  }
}

template <unsigned kBytes>
void FillMaskedAlphaRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                         Image& image) {
  const ChannelScale alpha(format.masks.alpha);
  FillAlphaRows(file, format, image, [&alpha](const std::uint8_t* in, std::size_t x) {
    const std::uint32_t pixel = LoadPixel<kBytes>(in + x * kBytes);
    return alpha.HasTable() ? alpha.Lookup(pixel) : alpha.Compute(pixel);
  });
}

void FillAlpha(std::span<const std::uint8_t> file, const PictureFormat& format, Image& image) {
  if (format.encoding == Encoding::Rgba64) {
    const LinearToSrgb& curve = LinearToSrgb::Table();
    FillAlphaRows(file, format, image, [&curve](const std::uint8_t* in, std::size_t x) {
      return curve.Alpha(LoadU16(in + 8 * x + 6));
    });
  } else if (format.bitCount == 16) {
    FillMaskedAlphaRows<2>(file, format, image);
  } else {
    FillMaskedAlphaRows<4>(file, format, image);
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

RowConverter MakeRowConverter(const PictureFormat& format, const Palette& palette) {
  switch (format.encoding) {
    case Encoding::Indexed: return IndexedConverter(format, palette);
    case Encoding::Masked: return MaskedConverter(format);
    case Encoding::Rgba64: return Rgba64Converter(format.width);
    case Encoding::Bgr24: {
      const std::size_t bytes = static_cast<std::size_t>(format.width) * 3;
      return [bytes](const std::uint8_t* in, std::uint8_t* out) { std::memcpy(out, in, bytes); };
    }
    case Encoding::Rle8:
    case Encoding::Rle4:
    case Encoding::Rle24:
    case Encoding::Huffman1D:
    case Encoding::Png:
    case Encoding::Jpeg: break;
  }
  throw std::invalid_argument("a compressed picture has no stored rows to convert");
}

void DecodeUncompressedRows(std::span<const std::uint8_t> file, const PictureFormat& format,
                            const Palette& palette, Image& image) {
  const RowConverter convert = MakeRowConverter(format, palette);
  for (std::int32_t y = 0; y < format.height; ++y) {
    convert(StoredRow(file, format, y), ImageBuilder::Row(image, y));
  }
  if (image.HasAlpha()) FillAlpha(file, format, image);
}

}  // namespace bmp
