#pragma once

#include <cstdint>

#include "core/bgr_layout.h"

namespace core {

// The masks and shifts of one layout, derived from its bit split. An unknown
// layout code gets all-zero masks, so every pixel packs to 0.
class PixelPacker {
 public:
  static constexpr PixelPacker For(std::uint8_t code) {
    const BgrLayout* layout = FindBgrLayout(code);
    if (layout == nullptr) return PixelPacker{};
    return PixelPacker{TopBits(layout->blueBits), TopBits(layout->greenBits),
                       TopBits(layout->redBits), layout->blueBits,
                       static_cast<std::uint8_t>(layout->blueBits + layout->greenBits)};
  }

  // b0, b1, b2 are blue, green, red in the order a 24-bit row stores them.
  constexpr std::uint8_t Pack(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) const {
    return static_cast<std::uint8_t>((b0 & blueMask_) | ((b1 & greenMask_) >> greenShift_) |
                                     ((b2 & redMask_) >> redShift_));
  }

 private:
  constexpr PixelPacker() = default;
  constexpr PixelPacker(std::uint8_t blueMask, std::uint8_t greenMask, std::uint8_t redMask,
                        std::uint8_t greenShift, std::uint8_t redShift)
      : blueMask_(blueMask),
        greenMask_(greenMask),
        redMask_(redMask),
        greenShift_(greenShift),
        redShift_(redShift) {}

  // The `count` most significant bits of a byte: truncation, never rounding.
  static constexpr std::uint8_t TopBits(std::uint8_t count) {
    return static_cast<std::uint8_t>(0xFF00u >> count);
  }

  std::uint8_t blueMask_ = 0;
  std::uint8_t greenMask_ = 0;
  std::uint8_t redMask_ = 0;
  std::uint8_t greenShift_ = 0;
  std::uint8_t redShift_ = 0;
};

// Packs the `width` pixels of a 24-bit row (blue, green, red per pixel) into
// `packed`, one byte each.
constexpr void PackRow(const std::uint8_t* row, std::int32_t width, const PixelPacker& packer,
                       std::uint8_t* packed) {
  for (std::int32_t x = 0; x < width; ++x, row += 3)
    packed[x] = packer.Pack(row[0], row[1], row[2]);
}

// Packs the `width` pixels of a 24-bit row into `packed` as PackRow does with
// PixelPacker::For(code), but with the layout's masks and shifts known to
// the compiler, which can then pack many pixels at once.
void PackRowInLayout(const std::uint8_t* row, std::int32_t width, std::uint8_t code,
                     std::uint8_t* packed);

// Packs one pixel into the 8-bit layout `code` (1 = BGR_233, 2 = BGR_323,
// 3 = BGR_332); any other code gives 0.
constexpr std::uint8_t PackPixel(std::uint8_t code, std::uint8_t b0, std::uint8_t b1,
                                 std::uint8_t b2) {
  return PixelPacker::For(code).Pack(b0, b1, b2);
}

}  // namespace core
