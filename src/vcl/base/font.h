#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "vcl/base/colors.h"
#include "vcl/base/enum_set.h"

class QFont;

namespace vcl {

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = EnumSet<TFontStyle>;

template <>
struct EnumNames<TFontStyle> {
  static constexpr std::array<std::pair<std::string_view, TFontStyle>, 4> kNames{{
      {"fsBold", TFontStyle::fsBold},
      {"fsItalic", TFontStyle::fsItalic},
      {"fsUnderline", TFontStyle::fsUnderline},
      {"fsStrikeOut", TFontStyle::fsStrikeOut},
  }};
};

// A control's font. Height is in pixels as at 96 pixels per inch: negative for
// the height of the characters (-11 is 8 point), positive for the height of
// the whole line.
struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  TFontStyles Style;
  TColor Color = clWindowText;

  friend bool operator==(const TFont&, const TFont&) = default;
};

// The installed family that stands in for `name`: the classic Windows faces
// map to their metric-compatible Liberation counterparts; any other name is
// used as it is.
std::string_view InstalledFamily(std::string_view name);

QFont ToQFont(const TFont& font);

}  // namespace vcl
