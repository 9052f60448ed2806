#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testing_support {

struct Bgr {
  std::uint8_t blue = 0;
  std::uint8_t green = 0;
  std::uint8_t red = 0;
  friend bool operator==(const Bgr&, const Bgr&) = default;
};

// A picture of known pixels, row 0 at the top.
struct BgrPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<Bgr> pixels;  // width * height, top row first

  Bgr At(std::int32_t x, std::int32_t y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// A picture whose every pixel differs from its neighbours, so a swapped row, a
// shifted column or a listed padding byte shows.
inline BgrPicture PatternPicture(std::int32_t width, std::int32_t height) {
  BgrPicture picture{width, height, {}};
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      picture.pixels.push_back({static_cast<std::uint8_t>(37 * x + 11 * y),
                                static_cast<std::uint8_t>(91 * y + 5 * x + 64),
                                static_cast<std::uint8_t>(173 * (x + y) + 3)});
    }
  }
  return picture;
}

enum class RowOrder { BottomUp, TopDown };

// The bytes of an uncompressed 24-bit BMP file (BITMAPINFOHEADER) holding
// `picture`, rows padded to four bytes with 0xEE so that a padding byte that
// leaks into a listing is recognisable. Made by the BMP builder
// (support/bmp_builder.h).
std::vector<std::uint8_t> Encode24BitBmp(const BgrPicture& picture,
                                         RowOrder order = RowOrder::BottomUp);

}  // namespace testing_support
