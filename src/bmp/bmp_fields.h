#pragma once

#include <cstddef>

namespace bmp {

// Where each field of a BMP file's headers lies, in bytes from the start of
// its header; all are little-endian.

// The file header (BITMAPFILEHEADER), at the start of the file.
struct FileHeaderFields {
  // "BM" at 0, then the file's size at 2, which files in the wild get
  // wrong and which is therefore never read.
  static constexpr std::size_t kPixelOffset = 10;  // 32 bits, from the start of the file
  static constexpr std::size_t kEnd = 14;
};

// The OS/2 1.x bitmap header (BITMAPCOREHEADER), its size field as in
// InfoHeaderFields.
struct CoreHeaderFields {
  static constexpr std::size_t kWidth = 4;  // 16 bits, as the three after it
  static constexpr std::size_t kHeight = 6;
  static constexpr std::size_t kPlanes = 8;
  static constexpr std::size_t kBitCount = 10;
  static constexpr std::size_t kEnd = 12;
};

// The Windows bitmap header (BITMAPINFOHEADER, 40 bytes) and the versions
// that grow it: 52 bytes add the colour masks, 56 the alpha mask, 108 and
// 124 colour space fields this program does not read. An OS/2 2.x header
// keeps the same fields as far as it goes.
struct InfoHeaderFields {
  static constexpr std::size_t kSize = 0;          // 32 bits, which version this is
  static constexpr std::size_t kWidth = 4;         // 32 bits, signed
  static constexpr std::size_t kHeight = 8;        // 32 bits, signed: negative is top-down
  static constexpr std::size_t kPlanes = 12;       // 16 bits
  static constexpr std::size_t kBitCount = 14;     // 16 bits
  static constexpr std::size_t kCompression = 16;  // 32 bits, as every field after it
  static constexpr std::size_t kColorsUsed = 32;   // palette entries; 0: as many as the depth
  static constexpr std::size_t kEnd = 40;
  static constexpr std::size_t kRedMask = 40;
  static constexpr std::size_t kGreenMask = 44;
  static constexpr std::size_t kBlueMask = 48;
  static constexpr std::size_t kAlphaMask = 52;
};

// The masks that follow a 40-byte header when its compression is bit fields
// (12 bytes) or bit fields with alpha (16 bytes).
struct MaskFields {
  static constexpr std::size_t kRed = 0;
  static constexpr std::size_t kGreen = 4;
  static constexpr std::size_t kBlue = 8;
  static constexpr std::size_t kAlpha = 12;
  static constexpr std::size_t kEnd = 12;
  static constexpr std::size_t kEndWithAlpha = 16;
};

}  // namespace bmp
