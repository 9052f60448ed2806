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
  Rle8,
  Rle4,
  Rle24,
};

enum class RowOrder { BottomUp, TopDown };

// The bits of a 16- or 32-bit pixel that hold each colour; alpha is dropped.
struct BitMasks {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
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
  std::size_t stride = 0;  // uncompressed encodings: from one stored row to the next
};

// Reads and checks the file and bitmap headers without allocating. Throws
// DecodeError for anything the pixel decoders could not safely rely on.
PictureFormat ReadPictureFormat(std::span<const std::uint8_t> file, const DecodeLimits& limits);

}  // namespace bmp
