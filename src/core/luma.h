#pragma once

#include <cstdint>

namespace core {

// How light a colour looks: 0.299 red + 0.587 green + 0.114 blue, rounded to
// the nearest whole (halves up). The weights are exact in thousandths, so
// this is (299 R + 587 G + 114 B + 500) / 1000, worked out in 16 bits so
// that a row is packed many pixels at a time: the sum divided by 8 is
// 37 R + 73 G + 14 B + 62 plus an eighth of what the weights leave over
// (3 R + 3 G + 2 B + 4), at most 31491; the division by 125 is then a
// multiplication by 33555 / 2^22, exact for every value up to 31937.
constexpr std::uint32_t Luma(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  const auto eighths = static_cast<std::uint16_t>(37 * red + 73 * green + 14 * blue + 62 +
                                                  ((3 * red + 3 * green + 2 * blue + 4) >> 3));
  const auto high = static_cast<std::uint16_t>((std::uint32_t{eighths} * 33555) >> 16);
  return high >> 6u;
}

// The same luma in sixteenths, rounded to the nearest sixteenth: the finer
// value that dithering spreads the rounding error of.
constexpr std::uint32_t LumaSixteenths(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return (16 * (299 * red + 587 * green + 114 * blue) + 500) / 1000;
}

}  // namespace core
