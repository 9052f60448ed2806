#pragma once

#include <span>

#include "metafile/canvas.h"
#include "metafile/geometry.h"

namespace metafile {

// Builds a path from logical coordinates, mapping each point to output pixels
// as it goes. Curves stay exact under the mapping, which is affine.
class FigureBuilder {
 public:
  explicit FigureBuilder(const Affine& transform) : transform_(transform) {}

  void MoveTo(Point p);
  void LineTo(Point p);
  void CubicTo(Point c1, Point c2, Point end);
  void Close();
  // Part of the ellipse centred on `center` with radii `rx`, `ry`, from angle
  // `start` through `sweep` (radians; positive turns from +x towards -y).
  // Starts a subpath at the arc's first point unless `connect`, which draws a
  // line to it from where the path stands.
  void EllipticArc(Point center, double rx, double ry, double start, double sweep, bool connect);

  Path Take() { return std::move(path_); }

 private:
  Affine transform_;
  Path path_;
};

enum class ArcShape { Open, Chord, Pie };

Path RectangleFigure(const Affine& transform, const Rect& box);
Path RoundRectFigure(const Affine& transform, const Rect& box, Point corner);
Path EllipseFigure(const Affine& transform, const Rect& box);
// The part of the ellipse in `box` from the ray through `start` to the ray
// through `end`, turning counter-clockwise on screen unless `clockwise`.
Path ArcFigure(const Affine& transform, const Rect& box, Point start, Point end, bool clockwise,
               ArcShape shape);
// A polyline through `points`, closed when `closed`.
void AddPolyline(FigureBuilder& builder, std::span<const Point> points, bool closed);

}  // namespace metafile
