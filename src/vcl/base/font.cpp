#include "vcl/base/font.h"

#include <QFont>
#include <QString>
#include <cstdlib>

namespace vcl {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kFamilySubstitutes{{
    {"MS Sans Serif", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
}};
// The size of a font whose height is left at 0, as for 8 point.
constexpr int kDefaultPixelSize = 11;

}  // namespace

std::string_view InstalledFamily(std::string_view name) {
  for (const auto& [windowsName, installed] : kFamilySubstitutes) {
    if (windowsName == name) return installed;
  }
  return name;
}

QFont ToQFont(const TFont& font) {
  const std::string_view family = InstalledFamily(font.Name);
  QFont result(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
  // Pixel sizes keep the layout of the form independent of the screen's
  // resolution, as the form was laid out at 96 pixels per inch.
  result.setPixelSize(font.Height == 0 ? kDefaultPixelSize : std::abs(font.Height));
  result.setBold(font.Style.Contains(TFontStyle::fsBold));
  result.setItalic(font.Style.Contains(TFontStyle::fsItalic));
  result.setUnderline(font.Style.Contains(TFontStyle::fsUnderline));
  result.setStrikeOut(font.Style.Contains(TFontStyle::fsStrikeOut));
  return result;
}

}  // namespace vcl
