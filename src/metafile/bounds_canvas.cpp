#include "metafile/bounds_canvas.h"

#include <cmath>
#include <numbers>

namespace metafile {

void BoundsCanvas::Include(Point p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  if (empty_) {
    bounds_ = {p.x, p.y, p.x, p.y};
    empty_ = false;
    return;
  }
  bounds_ = {std::fmin(bounds_.left, p.x), std::fmin(bounds_.top, p.y),
             std::fmax(bounds_.right, p.x), std::fmax(bounds_.bottom, p.y)};
}

void BoundsCanvas::DrawPath(const Path& path, const Pen*, const Brush*, FillRule,
                            const Background&) {
  for (const Point& p : path.points) Include(p);
}

double BoundsCanvas::DrawText(const TextRun& run) {
  // About half an em per character along the baseline, an em above and below.
  const double length = 0.5 * run.emHeight * static_cast<double>(run.text.size());
  const double angle = run.angleDegrees * std::numbers::pi / 180;
  const Point along{std::cos(angle) * length, -std::sin(angle) * length};
  for (const double side : {-1.0, 1.0}) {
    Include({run.origin.x, run.origin.y + side * run.emHeight});
    Include({run.origin.x + along.x, run.origin.y + along.y + side * run.emHeight});
  }
  return length;
}

void BoundsCanvas::DrawImage(const ImageBlit& blit) {
  Include(blit.topLeft);
  Include(blit.topRight);
  Include(blit.bottomLeft);
  Include({blit.topRight.x + blit.bottomLeft.x - blit.topLeft.x,
           blit.topRight.y + blit.bottomLeft.y - blit.topLeft.y});
}

}  // namespace metafile
