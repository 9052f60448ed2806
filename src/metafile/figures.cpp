#include "metafile/figures.h"

#include <cmath>
#include <numbers>

namespace metafile {

void FigureBuilder::MoveTo(Point p) {
  path_.verbs.push_back(Path::Verb::MoveTo);
  path_.points.push_back(transform_.Map(p));
}

void FigureBuilder::LineTo(Point p) {
  path_.verbs.push_back(Path::Verb::LineTo);
  path_.points.push_back(transform_.Map(p));
}

void FigureBuilder::CubicTo(Point c1, Point c2, Point end) {
  path_.verbs.push_back(Path::Verb::CubicTo);
  path_.points.push_back(transform_.Map(c1));
  path_.points.push_back(transform_.Map(c2));
  path_.points.push_back(transform_.Map(end));
}

void FigureBuilder::Close() { path_.verbs.push_back(Path::Verb::Close); }

void FigureBuilder::EllipticArc(Point center, double rx, double ry, double start, double sweep,
                                bool connect) {
  const auto at = [&](double angle) {
    return Point{center.x + rx * std::cos(angle), center.y - ry * std::sin(angle)};
  };
  if (connect) {
    LineTo(at(start));
  } else {
    MoveTo(at(start));
  }
  // Quarter turns or less per cubic keep the error under 0.03 % of the radius.
  const int pieces =
      std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (std::numbers::pi / 2) - 1e-9)));
  const double step = sweep / pieces;
  const double k = 4.0 / 3.0 * std::tan(step / 4);
  double angle = start;
  for (int i = 0; i < pieces; ++i) {
    const double next = angle + step;
    const Point p0 = at(angle);
    const Point p3 = at(next);
    // Tangent at angle a of (rx cos a, -ry sin a) is (-rx sin a, -ry cos a).
    const Point c1{p0.x - k * rx * std::sin(angle), p0.y - k * ry * std::cos(angle)};
    const Point c2{p3.x + k * rx * std::sin(next), p3.y + k * ry * std::cos(next)};
    CubicTo(c1, c2, p3);
    angle = next;
  }
}

Path RectangleFigure(const Affine& transform, const Rect& box) {
  FigureBuilder builder(transform);
  const Rect r = box.Normalized();
  builder.MoveTo({r.left, r.top});
  builder.LineTo({r.right, r.top});
  builder.LineTo({r.right, r.bottom});
  builder.LineTo({r.left, r.bottom});
  builder.Close();
  return builder.Take();
}

Path RoundRectFigure(const Affine& transform, const Rect& box, Point corner) {
  const Rect r = box.Normalized();
  const double rx = std::fmin(std::fabs(corner.x) / 2, r.Width() / 2);
  const double ry = std::fmin(std::fabs(corner.y) / 2, r.Height() / 2);
  if (rx <= 0 || ry <= 0) return RectangleFigure(transform, r);
  constexpr double kQuarter = std::numbers::pi / 2;
  FigureBuilder builder(transform);
  builder.EllipticArc({r.right - rx, r.top + ry}, rx, ry, 0, kQuarter, false);
  builder.EllipticArc({r.left + rx, r.top + ry}, rx, ry, kQuarter, kQuarter, true);
  builder.EllipticArc({r.left + rx, r.bottom - ry}, rx, ry, 2 * kQuarter, kQuarter, true);
  builder.EllipticArc({r.right - rx, r.bottom - ry}, rx, ry, 3 * kQuarter, kQuarter, true);
  builder.Close();
  return builder.Take();
}

Path EllipseFigure(const Affine& transform, const Rect& box) {
  const Rect r = box.Normalized();
  FigureBuilder builder(transform);
  builder.EllipticArc({(r.left + r.right) / 2, (r.top + r.bottom) / 2}, r.Width() / 2,
                      r.Height() / 2, 0, 2 * std::numbers::pi, false);
  builder.Close();
  return builder.Take();
}

Path ArcFigure(const Affine& transform, const Rect& box, Point start, Point end, bool clockwise,
               ArcShape shape) {
  const Rect r = box.Normalized();
  const Point center{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  const double rx = r.Width() / 2;
  const double ry = r.Height() / 2;
  // Angles of the rays on the unit circle the ellipse is stretched from.
  const auto angleOf = [&](Point p) {
    return std::atan2(-(p.y - center.y) / (ry > 0 ? ry : 1), (p.x - center.x) / (rx > 0 ? rx : 1));
  };
  const double from = angleOf(start);
  double sweep = angleOf(end) - from;
  // Counter-clockwise on screen is increasing angle when the mapping keeps
  // the y axis pointing down, and decreasing when it flips it.
  const bool increasing = (transform.Determinant() > 0) != clockwise;
  constexpr double kTurn = 2 * std::numbers::pi;
  if (increasing) {
    while (sweep <= 0) sweep += kTurn;
  } else {
    while (sweep >= 0) sweep -= kTurn;
  }
  FigureBuilder builder(transform);
  if (shape == ArcShape::Pie) {
    builder.MoveTo(center);
    builder.EllipticArc(center, rx, ry, from, sweep, true);
  } else {
    builder.EllipticArc(center, rx, ry, from, sweep, false);
  }
  if (shape != ArcShape::Open) builder.Close();
  return builder.Take();
}

void AddPolyline(FigureBuilder& builder, std::span<const Point> points, bool closed) {
  if (points.empty()) return;
  builder.MoveTo(points.front());
  for (const Point& p : points.subspan(1)) builder.LineTo(p);
  if (closed) builder.Close();
}

}  // namespace metafile
