#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pixel_format.h"
#include "core/shown_colour.h"

namespace core {

// The palette index of pixel `i` (0 is leftmost) of a stored byte of indices
// of `bits` bits each (1, 2, 4 or 8), as BMP rows store them: the leftmost
// pixel in the most significant bits.
constexpr unsigned IndexInByte(unsigned byte, int bits, int i) {
  return (byte >> (8 - bits * (i + 1))) & ((1u << bits) - 1);
}

// Packs rows of palette indices into one pixel encoding, the indices stored
// as IndexInByte reads them. Each palette colour is packed once with
// PixelPacker; a row is then looked up in a table of what every stored byte
// packs to (for 8-bit indices into a one-byte format, every pair of bytes),
// so that a big palette picture costs one lookup per byte read instead of
// unpacking, looking up and packing each pixel.
class IndexedRowPacker {
 public:
  // `palette`: the colour of every index, all opaque. `bits`: 1, 2, 4 or 8
  // (any other count throws std::invalid_argument).
  IndexedRowPacker(const std::array<Bgr24, 256>& palette, const PixelEncoding& encoding, int bits);

  // Packs the `width` pixels whose indices are stored at `indices` into
  // `packed`, PixelRowBytes(format, width) bytes (a pixel below a byte in a
  // byte of its own); reads only the bytes that hold those pixels.
  void PackRow(const std::uint8_t* indices, std::int32_t width, std::uint8_t* packed) const;

 private:
  int bits_;
  std::size_t bytes_;  // of a packed pixel
  int perKey_;         // pixels looked up at once: the pixels of a key's bytes
  // The perKey_ packed pixels of each key (a stored byte, or for 8-bit
  // indices into one byte a pixel two stored bytes, first << 8 | second), one
  // after another.
  std::vector<std::uint8_t> table_;
};

}  // namespace core
