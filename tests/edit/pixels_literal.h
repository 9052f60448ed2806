// Small pictures written out in tests, one byte a pixel repeated over its
// channels, so that where each pixel went reads at a glance.
#pragma once

#include <cstdint>
#include <vector>

#include "edit/pixels.h"

namespace edit_test {

// Rows of pixel values; every channel of a pixel holds its value (opacity,
// where there is any, too).
using Literal = std::vector<std::vector<std::uint8_t>>;

inline edit::Pixels FromLiteral(const Literal& rows, int channels = 3) {
  const auto height = static_cast<std::int32_t>(rows.size());
  const auto width = static_cast<std::int32_t>(rows.empty() ? 0 : rows.front().size());
  edit::Pixels pixels(width, height, channels);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        pixels.Pixel(x, y)[c] = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      }
    }
  }
  return pixels;
}

// The first channel of each pixel, and whether every channel agrees with it.
inline Literal ToLiteral(const edit::Pixels& pixels, bool* channelsAgree = nullptr) {
  Literal rows(static_cast<std::size_t>(pixels.Height()));
  bool agree = true;
  for (std::int32_t y = 0; y < pixels.Height(); ++y) {
    for (std::int32_t x = 0; x < pixels.Width(); ++x) {
      const std::uint8_t* pixel = pixels.Pixel(x, y);
      rows[static_cast<std::size_t>(y)].push_back(pixel[0]);
      for (int c = 1; c < pixels.Channels(); ++c) agree = agree && pixel[c] == pixel[0];
    }
  }
  if (channelsAgree != nullptr) *channelsAgree = agree;
  return rows;
}

}  // namespace edit_test
