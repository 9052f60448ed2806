#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "support/bgr_picture.h"

namespace bmp_test {

using testing_support::Bgr;
using testing_support::BgrPicture;

// The fields of a hand-made BMP file. Everything left alone gives a valid
// 40-byte-header file; a test changes just what it is about.
struct BmpSpec {
  std::uint32_t headerSize = 40;
  std::int32_t width = 1;
  std::int32_t height = 1;
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t colorsUsed = 0;
  // Red, green, blue (and alpha): inside headers of 52 bytes or more, after a
  // 40-byte header otherwise.
  std::vector<std::uint32_t> masks;
  std::vector<Bgr> palette;          // written as 4-byte entries, 3-byte in a 12-byte header
  std::vector<std::uint8_t> pixels;  // exactly as stored
  std::optional<std::uint32_t> pixelOffset;  // default: right after the palette
};

// The bytes of the file `spec` describes: 14-byte file header, bitmap header
// of spec.headerSize bytes (fields past its end left out), masks, palette,
// pixels.
std::vector<std::uint8_t> BuildBmp(const BmpSpec& spec);

// Rows of `bitsPerPixel`-bit values, the top row first, stored as a BMP stores
// them: bottom row first unless `topDown`, leftmost value in the high bits of
// a byte, rows padded to four bytes with 0xEE.
std::vector<std::uint8_t> StoreRows(const std::vector<std::vector<std::uint32_t>>& rows,
                                    unsigned bitsPerPixel, bool topDown = false);

// Rows of 1-bit pixels (0 white, 1 black), the top row first, coded as an
// OS/2 Huffman 1D bitmap stores them: bottom row first, each row after an
// end-of-line code, runs in the fax code, the first bit in a byte's high bit.
std::vector<std::uint8_t> HuffmanRows(const std::vector<std::vector<std::uint32_t>>& rows);

// The pixels of a decoded image, top row first.
BgrPicture PixelsOf(const bmp::Image& image);

// A palette of `count` distinct colours.
std::vector<Bgr> DistinctPalette(std::size_t count);

}  // namespace bmp_test
