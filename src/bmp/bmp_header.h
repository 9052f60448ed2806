#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "bmp/bmp_decoder.h"

namespace bmp {

// How the pixels are stored, once header kind, bit count and compression
// have been reconciled.
enum class Encoding {
  Indexed,  // 1, 2, 4 or 8 bits of palette index, uncompressed
  Bgr24,    // three bytes blue, green, red, uncompressed
  Masked,   // 16 or 32 bits split into colour channels by bit masks
  Rgba64,   // four signed 16-bit channels, blue, green, red, alpha, linear light
  Rle8,
  Rle4,
  Rle24,
  Huffman1D,  // 1 bit of palette index, coded as fax machines code a line
  Png,        // a whole PNG file as the pixel data
  Jpeg,       // a whole JPEG file as the pixel data
};

// True for the encodings whose pixel data has no fixed size: it runs to the
// end of the file at most.
bool IsCompressed(Encoding encoding);

enum class RowOrder { BottomUp, TopDown };

// The bits of a 16- or 32-bit pixel that hold each colour, and its opacity
// (0: the pixel has none, or none that can be used).
struct BitMasks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  std::uint32_t alpha = 0;
};

// Where the colour table lies and how many of its entries are usable: never
// more than the pixels can address, never more than the file holds before the
// pixel data.
struct PaletteLayout {
  std::size_t offset = 0;
  std::size_t entries = 0;
  std::size_t entrySize = 4;  // blue, green, red and one unused byte; 3 in OS/2 1.x files
};

// What the headers say, checked against each other and against the file:
// every offset lies inside the file and, for an uncompressed picture, so does
// every byte of every row.
struct PictureFormat {
  std::int32_t width = 0;
  std::int32_t height = 0;  // number of rows, always positive
  RowOrder order = RowOrder::BottomUp;
  std::uint16_t bitCount = 0;
  Encoding encoding = Encoding::Bgr24;
  BitMasks masks;  // for Encoding::Masked
  PaletteLayout palette;
  std::size_t pixelOffset = 0;
  // Where the pixels would start if the file header's offset were not to be
  // believed: right after the palette the header announces (saturated).
  std::uint64_t pixelsAfterPalette = 0;
  std::size_t stride = 0;  // uncompressed encodings: from one stored row to the next
};

// Every byte that ReadPictureFormat and the palette need lies within this
// many bytes from the start of the file: the file header, the largest
// bitmap header, bit masks and 256 palette entries of four bytes.
inline constexpr std::size_t kHeadBytes = 14 + 124 + 16 + 256 * 4;

// Reads and checks the file and bitmap headers without allocating. Throws
// DecodeError for anything the pixel decoders could not safely rely on.
PictureFormat ReadPictureFormat(std::span<const std::uint8_t> file, const DecodeLimits& limits);

// The same for a file of `fileSize` bytes of which only the first are at
// hand: `head` holds the first min(fileSize, kHeadBytes) bytes.
PictureFormat ReadPictureFormat(std::span<const std::uint8_t> head, std::uint64_t fileSize,
                                const DecodeLimits& limits);

// True when the pixels of `format` carry opacity: masked pictures with an
// alpha mask and 64-bit pictures.
bool CarriesAlpha(const PictureFormat& format);

// How many bytes from format.pixelOffset on decoding can use in a file of
// `fileSize` bytes: every row of an uncompressed picture (which
// ReadPictureFormat has checked to be there), and for compressed data what
// the file holds, but never more than a picture of this size can use.
std::uint64_t UsablePixelBytes(const PictureFormat& format, std::uint64_t fileSize);

}  // namespace bmp
