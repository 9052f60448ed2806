/*
 * Converts signed 16-bit linear values, with 8192 as full intensity, to 8-bit sRGB colour and
 * opacity through tables filled on first use.
 */
#include "bmp/linear_light.h"

#include <algorithm>
#include <cmath>

namespace bmp {

const LinearToSrgb& LinearToSrgb::Table() {
  static const LinearToSrgb table;
  return table;
}

LinearToSrgb::LinearToSrgb() {
  for (std::uint32_t stored = 0; stored < colour_.size(); ++stored) {
    const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(stored));
    const double linear = std::clamp(value / 8192.0, 0.0, 1.0);
    const double encoded =
        linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    colour_[stored] = static_cast<std::uint8_t>(std::lround(encoded * 255));
    // Opacity skips the sRGB curve: 4096 gives 128 here but 188 as a colour.
    alpha_[stored] = static_cast<std::uint8_t>(std::lround(linear * 255));
  }
}

}  // namespace bmp
