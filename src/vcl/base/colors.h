#pragma once

#include <cstdint>
#include <string_view>

class QColor;

namespace vcl {

// A colour as the form description and the components know it.
struct TColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend constexpr bool operator==(TColor, TColor) = default;
};

inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clBlue{0, 0, 255};
inline constexpr TColor clMoneyGreen{192, 220, 192};
// The system colours, fixed at the values of the desktop's default scheme
// since Windows Vista: button faces 240/240/240, their shadows 160/160/160.
inline constexpr TColor clBtnFace{240, 240, 240};
inline constexpr TColor clBtnHighlight{255, 255, 255};
inline constexpr TColor clBtnShadow{160, 160, 160};
inline constexpr TColor clWindow{255, 255, 255};
inline constexpr TColor clWindowText{0, 0, 0};

// The colour that `name` (clBtnFace, clBlue, ...) stands for, or nullptr.
const TColor* FindColor(std::string_view name);

QColor ToQColor(TColor color);

}  // namespace vcl
