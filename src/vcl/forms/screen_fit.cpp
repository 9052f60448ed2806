#include "vcl/forms/screen_fit.h"

#include <algorithm>

namespace vcl {

namespace {

// The start of a span of `length` that begins at `start`, moved into
// [`first`, `first` + `room`) when it reaches out of it.
int Within(int start, int length, int first, int room) {
  return std::clamp(start, first, first + room - length);
}

}  // namespace

QRect FitIntoArea(const QRect& bounds, const QRect& area) {
  if (area.isEmpty()) return bounds;
  const int width = std::min(bounds.width(), area.width());
  const int height = std::min(bounds.height(), area.height());
  return {Within(bounds.x(), width, area.x(), area.width()),
          Within(bounds.y(), height, area.y(), area.height()), width, height};
}

}  // namespace vcl
