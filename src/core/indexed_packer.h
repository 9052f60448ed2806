#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/shown_colour.h"

namespace core {

// The palette index of pixel `i` (0 is leftmost) of a stored byte of indices
// of `bits` bits each (1, 2, 4 or 8), as BMP rows store them: the leftmost
// pixel in the most significant bits.
constexpr unsigned IndexInByte(unsigned byte, int bits, int i) {
  return (byte >> (8 - bits * (i + 1))) & ((1u << bits) - 1);
}

// Packs rows of palette indices into one layout, the indices stored as
// IndexInByte reads them. Each palette colour is packed once with
// PackPixel; a row is then looked up in a table of what every stored byte
// packs to (for 8-bit indices, every pair of bytes), so that a big palette
// picture costs one lookup per byte read instead of unpacking, looking up and
// packing each pixel.
class IndexedRowPacker {
 public:
  // `palette`: the colour of every index. `bits`: 1, 2, 4 or 8 (any other
  // count throws std::invalid_argument).
  IndexedRowPacker(const std::array<Bgr24, 256>& palette, std::uint8_t code, int bits);

  // Packs the `width` pixels whose indices are stored at `indices` into
  // `packed`, one byte each; reads only the bytes that hold those pixels.
  void PackRow(const std::uint8_t* indices, std::int32_t width, std::uint8_t* packed) const;

 private:
  int bits_;
  int perKey_;  // pixels looked up at once: 2 for 8-bit indices, else the pixels of a byte
  std::array<std::uint8_t, 256> single_{};
  // The perKey_ packed bytes of each key (a stored byte, or for 8-bit
  // indices two stored bytes, first << 8 | second), one after another.
  std::vector<std::uint8_t> table_;
};

}  // namespace core
