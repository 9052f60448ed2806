#pragma once

#include <QRect>

namespace vcl {

// Where a window laid out at `bounds` (its outer frame) goes on a screen whose
// free area (without the desktop's panels) is `area`: as laid out when it
// fits; otherwise as wide and as high as it may be, moved in only as far as
// it must to lie within the area.
QRect FitIntoArea(const QRect& bounds, const QRect& area);

}  // namespace vcl
