#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace core {

// One 8-bit colour layout: how many of the most significant bits of blue,
// green and red survive. Blue always takes the top bits of the byte, green the
// middle and red the bottom, so the three counts add up to 8.
struct BgrLayout {
  std::uint8_t code;
  std::string_view name;         // printed in the listing header
  std::string_view menuCaption;  // the Convert Into entry that selects it
  std::uint8_t blueBits;
  std::uint8_t greenBits;
  std::uint8_t redBits;
};

// Layout code 0 means "none chosen"; it has no row here.
inline constexpr std::uint8_t kNoLayout = 0;

inline constexpr std::array<BgrLayout, 3> kBgrLayouts{{
    {1, "BGR_233", "8 bit Color 233", 2, 3, 3},
    {2, "BGR_323", "8 bit Color 323", 3, 2, 3},
    {3, "BGR_332", "8 bit Color 332", 3, 3, 2},
}};

// The bit split of a layout as the three digits of its name, "233" for
// BGR_233: the short form in which people name a layout.
constexpr std::string_view LayoutDigits(const BgrLayout& layout) {
  return layout.name.substr(layout.name.find('_') + 1);
}

// The row for `code`, or nullptr for 0 and every code above 3.
constexpr const BgrLayout* FindBgrLayout(std::uint8_t code) {
  for (const BgrLayout& layout : kBgrLayouts) {
    if (layout.code == code) return &layout;
  }
  return nullptr;
}

}  // namespace core
