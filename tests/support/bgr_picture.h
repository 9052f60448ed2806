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
// leaks into a listing is recognisable.
inline std::vector<std::uint8_t> Encode24BitBmp(const BgrPicture& picture,
                                                RowOrder order = RowOrder::BottomUp) {
  const std::size_t stride = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
  const std::size_t pixelBytes = stride * static_cast<std::size_t>(picture.height);
  std::vector<std::uint8_t> file;
  auto put16 = [&file](std::uint32_t value) {
    file.push_back(static_cast<std::uint8_t>(value));
    file.push_back(static_cast<std::uint8_t>(value >> 8));
  };
  auto put32 = [&](std::uint32_t value) {
    put16(value & 0xFFFF);
    put16(value >> 16);
  };
  file.push_back('B');
  file.push_back('M');
  put32(static_cast<std::uint32_t>(54 + pixelBytes));
  put32(0);
  put32(54);
  put32(40);
  put32(static_cast<std::uint32_t>(picture.width));
  put32(static_cast<std::uint32_t>(order == RowOrder::TopDown ? -picture.height : picture.height));
  put16(1);
  put16(24);
  put32(0);  // uncompressed
  put32(static_cast<std::uint32_t>(pixelBytes));
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (std::int32_t i = 0; i < picture.height; ++i) {
    const std::int32_t y = order == RowOrder::TopDown ? i : picture.height - 1 - i;
    for (std::int32_t x = 0; x < picture.width; ++x) {
      const Bgr pixel = picture.At(x, y);
      file.insert(file.end(), {pixel.blue, pixel.green, pixel.red});
    }
    file.resize(file.size() + stride - static_cast<std::size_t>(picture.width) * 3, 0xEE);
  }
  return file;
}

}  // namespace testing_support
