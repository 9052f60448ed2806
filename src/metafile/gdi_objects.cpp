#include "metafile/gdi_objects.h"

namespace metafile {

Color ColorFromRef(std::uint32_t colorRef) {
  return {static_cast<std::uint8_t>(colorRef), static_cast<std::uint8_t>(colorRef >> 8),
          static_cast<std::uint8_t>(colorRef >> 16)};
}

LogPen::Style PenStyleFromCode(std::uint32_t style) {
  switch (style & 0x0F) {
    case 1: return LogPen::Style::Dash;
    case 2: return LogPen::Style::Dot;
    case 3: return LogPen::Style::DashDot;
    case 4: return LogPen::Style::DashDotDot;
    case 5: return LogPen::Style::Null;
    case 8: return LogPen::Style::Dot;  // alternate pixels
    default: return LogPen::Style::Solid;
  }
}

LogBrush BrushFromCodes(std::uint32_t style, std::uint32_t colorRef, std::uint32_t hatch) {
  constexpr std::uint32_t kNull = 1;
  constexpr std::uint32_t kHatched = 2;
  LogBrush brush;
  brush.color = ColorFromRef(colorRef);
  if (style == kNull) {
    brush.style = LogBrush::Style::Null;
  } else if (style == kHatched && hatch <= static_cast<std::uint32_t>(Hatch::DiagonalCross)) {
    brush.style = LogBrush::Style::Hatched;
    brush.hatch = static_cast<Hatch>(hatch);
  }
  return brush;
}

}  // namespace metafile
