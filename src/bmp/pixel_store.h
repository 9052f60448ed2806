#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace bmp {

// The decoders carry a 24-bit pixel as one word, blue | green << 8 | red << 16,
// whose first three bytes in memory are then the pixel's bytes in row order.
static_assert(std::endian::native == std::endian::little,
              "pixel words are stored byte for byte on a little-endian machine");

constexpr std::uint32_t PixelWord(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
  return std::uint32_t{blue} | (std::uint32_t{green} << 8) | (std::uint32_t{red} << 16);
}

inline void StorePixel(std::uint8_t* out, std::uint32_t word) { std::memcpy(out, &word, 3); }

// Stores a whole row of `width` pixels, pixelAt(x) giving the word of pixel x.
// All but the last pixel are stored as four bytes, which is faster than
// three; the spare byte is overwritten by the next pixel, and the last pixel
// is stored as three so that nothing past the row is touched.
template <class PixelAt>
void StoreRow(std::uint8_t* out, std::int32_t width, PixelAt pixelAt) {
  std::int32_t x = 0;
  for (; x + 1 < width; ++x, out += 3) {
    const std::uint32_t word = pixelAt(x);
    std::memcpy(out, &word, 4);
  }
  StorePixel(out, pixelAt(x));
}

}  // namespace bmp
