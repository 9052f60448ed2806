#pragma once

#include <algorithm>
#include <cstdint>

#include "core/shown_colour.h"

namespace core {

// Lays `width` pixels of a 24-bit row (blue, green, red) with their opacity
// (`alpha`, 0 transparent to 255 opaque, colours not premultiplied) over
// `background`, into `out`, which may be `row` itself. Each channel becomes
// (colour * alpha + background * (255 - alpha)) / 255, rounded to nearest.
constexpr void CompositeRow(const std::uint8_t* row, const std::uint8_t* alpha, std::int32_t width,
                            Bgr24 background, std::uint8_t* out) {
  const unsigned under[3] = {background.blue, background.green, background.red};
  for (std::int32_t x = 0; x < width; ++x) {
    const unsigned opacity = alpha[x];
    for (int c = 0; c < 3; ++c) {
      const unsigned mixed = row[3 * x + c] * opacity + under[c] * (255 - opacity);
      out[3 * x + c] = static_cast<std::uint8_t>((mixed + 127) / 255);
    }
  }
}

// Whether any of the `width` opacities in `alpha` is below 255.
constexpr bool AnyTransparent(const std::uint8_t* alpha, std::int32_t width) {
  return std::any_of(alpha, alpha + std::max(width, 0), [](std::uint8_t a) { return a != 0xFF; });
}

}  // namespace core
