#include "vcl/base/colors.h"

#include <QColor>
#include <array>
#include <utility>

namespace vcl {

namespace {

constexpr std::array<std::pair<std::string_view, TColor>, 9> kColorNames{{
    {"clBlack", clBlack},
    {"clWhite", clWhite},
    {"clBlue", clBlue},
    {"clMoneyGreen", clMoneyGreen},
    {"clBtnFace", clBtnFace},
    {"clBtnHighlight", clBtnHighlight},
    {"clBtnShadow", clBtnShadow},
    {"clWindow", clWindow},
    {"clWindowText", clWindowText},
}};

}  // namespace

const TColor* FindColor(std::string_view name) {
  for (const auto& [colorName, color] : kColorNames) {
    if (colorName == name) return &color;
  }
  return nullptr;
}

QColor ToQColor(TColor color) { return QColor(color.red, color.green, color.blue); }

}  // namespace vcl
