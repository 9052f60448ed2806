#pragma once

#include <array>
#include <cstdint>

namespace bmp {

// Channels of 64-bit pictures: signed 16-bit numbers with 13 fraction bits,
// 0 to 8192 being no to full intensity, in linear light.
class LinearToSrgb {
 public:
  // Built once, on first use.
  static const LinearToSrgb& Table();

  // The colour channel clamped to 0..1 and encoded with the sRGB transfer
  // curve, rounded to 8 bits.
  std::uint8_t Colour(std::uint16_t stored) const { return colour_[stored]; }
  // Opacity has no transfer curve: clamped and scaled to 8 bits.
  std::uint8_t Alpha(std::uint16_t stored) const { return alpha_[stored]; }

 private:
  LinearToSrgb();

  std::array<std::uint8_t, 65536> colour_{};
  std::array<std::uint8_t, 65536> alpha_{};
};

}  // namespace bmp
