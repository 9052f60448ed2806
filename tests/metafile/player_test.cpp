// Playing metafile records: what the canvas receives, in output pixels.
// Most files are placeable WMFs with the bounding box (0,0)-(100,100), or
// EMFs whose frame is one inch of a 100-dpi reference device, played into
// (0,0)-(200,200): one logical unit (or device pixel) is two output pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "metafile/metafile.h"
#include "recording_canvas.h"
#include "support/metafile_builder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<std::string>;
using metafile::Point;
using metafile_test::Box;
using metafile_test::EmfBuilder;
using metafile_test::PackedDib24;
using metafile_test::Played;
using metafile_test::Pt;
using metafile_test::RecordingCanvas;
using metafile_test::Rgb;
using metafile_test::WmfBuilder;

constexpr std::uint32_t kRed = Rgb(255, 0, 0);
constexpr std::uint32_t kGreen = Rgb(0, 255, 0);
constexpr std::uint32_t kBlue = Rgb(0, 0, 255);

constexpr std::uint32_t kSrcCopy = 0x00CC0020;
constexpr std::uint32_t kPatCopy = 0x00F00021;
constexpr std::uint32_t kBlackness = 0x00000042;
constexpr std::uint32_t kWhiteness = 0x00FF0062;
constexpr std::uint32_t kDstInvert = 0x00550009;

constexpr std::uint32_t kStock = 0x80000000;

// Record numbers the builders have no writer for.
constexpr std::uint16_t kWmfOffsetWindowOrg = 0x020F;
constexpr std::uint16_t kWmfOffsetViewportOrg = 0x0211;
constexpr std::uint16_t kWmfScaleWindowExt = 0x0410;
constexpr std::uint32_t kEmfSetArcDirection = 57;
constexpr std::uint32_t kEmfExtSelectClipRgn = 75;
constexpr std::uint32_t kEmfAbortPath = 68;

Bytes Wmf(const WmfBuilder& b) { return b.Placeable({0, 0, 100, 100}, 96); }

// One inch of a 100-dpi device: 100 device pixels, 2540 hundredths of a mm.
EmfBuilder::Header EmfHeader() {
  EmfBuilder::Header header;
  header.frame = {0, 0, 2540, 2540};
  header.device = {1000, 1000};
  header.millimeters = {254, 254};
  return header;
}

Bytes Emf(const EmfBuilder& b) { return b.Bytes(EmfHeader()); }

Bytes FileOf(const WmfBuilder& b) { return Wmf(b); }
Bytes FileOf(const EmfBuilder& b) { return Emf(b); }

Log LogOf(const Bytes& file) { return Played(file).log; }

std::uint32_t PixelAt(const bmp::Image& image, int x, int y) {
  const std::uint8_t* p = image.ScanLine(y) + 3 * x;
  return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

void ExpectNear(Point actual, Point expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}

// Red, green / blue, white.
const Bytes kDib = PackedDib24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});

struct LogCase {
  const char* name;
  Bytes file;
  Log log;
};

void ExpectLogs(const std::vector<LogCase>& cases) {
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LogOf(c.file), c.log);
  }
}

const std::string kDefaultRect = "path 20,40 60,80 pen 000000/1 brush ffffff";

TEST(WmfPlayer, DrawsEachRecordFamilyInOutputPixels) {
  ExpectLogs({
      {"line from the current position",
       Wmf(WmfBuilder().MoveTo(10, 10).LineTo(50, 20)),
       {"path 20,20 100,40 pen 000000/1 no brush"}},
      {"polyline",
       Wmf(WmfBuilder().Polyline({{0, 0}, {50, 0}, {50, 25}})),
       {"path 0,0 100,50 pen 000000/1 no brush"}},
      {"polygon",
       Wmf(WmfBuilder().Polygon({{10, 10}, {50, 10}, {30, 40}})),
       {"path 20,20 100,80 pen 000000/1 brush ffffff"}},
      {"poly-polygon, one figure",
       Wmf(WmfBuilder().PolyPolygon({{{0, 0}, {10, 0}, {10, 10}}, {{50, 50}, {60, 50}, {60, 60}}})),
       {"path 0,0 120,120 pen 000000/1 brush ffffff"}},
      {"rectangle", Wmf(WmfBuilder().Rectangle({10, 20, 30, 40})), {kDefaultRect}},
      {"rectangle, corners the wrong way round",
       Wmf(WmfBuilder().Rectangle({30, 40, 10, 20})),
       {kDefaultRect}},
      {"round rectangle",
       Wmf(WmfBuilder().RoundRect({10, 10, 50, 30}, 10, 10)),
       {"path 20,20 100,60 pen 000000/1 brush ffffff"}},
      {"ellipse",
       Wmf(WmfBuilder().Ellipse({0, 0, 100, 50})),
       {"path 0,0 200,100 pen 000000/1 brush ffffff"}},
      {"pixel",
       Wmf(WmfBuilder().SetPixel({10, 10}, kRed)),
       {"path 20,20 22,22 no pen brush ff0000"}},
      {"pattern blit with the brush",
       Wmf(WmfBuilder()
               .CreateBrushIndirect(0, kRed, 0)
               .SelectObject(0)
               .PatBlt({10, 10, 30, 30}, kPatCopy)),
       {"path 20,20 60,60 no pen brush ff0000"}},
      {"blackness",
       Wmf(WmfBuilder().PatBlt({10, 10, 30, 30}, kBlackness)),
       {"path 20,20 60,60 no pen brush 000000"}},
      {"whiteness whatever the brush",
       Wmf(WmfBuilder()
               .CreateBrushIndirect(0, kRed, 0)
               .SelectObject(0)
               .PatBlt({10, 10, 30, 30}, kWhiteness)),
       {"path 20,20 60,60 no pen brush ffffff"}},
      {"a raster operation that reads the screen is left out",
       Wmf(WmfBuilder().PatBlt({10, 10, 30, 30}, kDstInvert)),
       {}},
      {"bit blit without a bitmap",
       Wmf(WmfBuilder().DibBitBlt({10, 10}, {0, 0, 20, 20}, {}, kBlackness)),
       {"path 20,20 60,60 no pen brush 000000"}},
      {"stretch blit without a bitmap",
       Wmf(WmfBuilder().DibStretchBlt({10, 10, 30, 30}, {0, 0, 1, 1}, {}, kBlackness)),
       {"path 20,20 60,60 no pen brush 000000"}},
      {"text", Wmf(WmfBuilder().TextOut({10, 20}, "Hi")), {"text Hi at 20,40"}},
      {"text with options",
       Wmf(WmfBuilder().ExtTextOut({10, 20}, 0, {}, "Hey")),
       {"text Hey at 20,40"}},
      {"clips",
       Wmf(WmfBuilder().IntersectClipRect({10, 10, 50, 50}).ExcludeClipRect({20, 20, 30, 30})),
       {"clip intersect 20,20 100,100", "clip exclude 40,40 60,60"}},
      {"unknown record skipped",
       Wmf(WmfBuilder().Words(0x0999, {1, 2, 3, 4}).Rectangle({10, 20, 30, 40})),
       {kDefaultRect}},
      {"end record stops", Wmf(WmfBuilder().Words(0x0000, {}).Rectangle({10, 20, 30, 40})), {}},
  });
}

TEST(EmfPlayer, DrawsEachRecordFamilyInOutputPixels) {
  using Form = EmfBuilder::Points;
  ExpectLogs({
      {"line from the current position",
       Emf(EmfBuilder().MoveToEx(10, 10).LineTo(50, 20)),
       {"path 20,20 100,40 pen 000000/1 no brush"}},
      {"polyline",
       Emf(EmfBuilder().Polyline({{0, 0}, {50, 0}, {50, 25}})),
       {"path 0,0 100,50 pen 000000/1 no brush"}},
      {"polyline, 16-bit",
       Emf(EmfBuilder().Polyline({{0, 0}, {50, 0}, {50, 25}}, Form::Short)),
       {"path 0,0 100,50 pen 000000/1 no brush"}},
      {"polygon",
       Emf(EmfBuilder().Polygon({{10, 10}, {50, 10}, {30, 40}})),
       {"path 20,20 100,80 pen 000000/1 brush ffffff"}},
      {"polygon, 16-bit",
       Emf(EmfBuilder().Polygon({{10, 10}, {50, 10}, {30, 40}}, Form::Short)),
       {"path 20,20 100,80 pen 000000/1 brush ffffff"}},
      {"poly-polygon",
       Emf(EmfBuilder().PolyPolygon({{{0, 0}, {10, 0}, {10, 10}}, {{50, 50}, {60, 50}, {60, 60}}})),
       {"path 0,0 120,120 pen 000000/1 brush ffffff"}},
      {"poly-polygon, 16-bit",
       Emf(EmfBuilder().PolyPolygon({{{0, 0}, {10, 0}, {10, 10}}, {{50, 50}, {60, 50}, {60, 60}}},
                                    Form::Short)),
       {"path 0,0 120,120 pen 000000/1 brush ffffff"}},
      {"poly-polyline",
       Emf(EmfBuilder().PolyPolyline({{{0, 0}, {10, 0}}, {{50, 50}, {60, 50}}})),
       {"path 0,0 120,100 pen 000000/1 no brush"}},
      {"polyline to",
       Emf(EmfBuilder().MoveToEx(10, 10).PolylineTo({{50, 10}, {50, 30}})),
       {"path 20,20 100,60 pen 000000/1 no brush"}},
      {"polyline to twice: the second goes on from the first's end",
       Emf(EmfBuilder()
               .MoveToEx(10, 10)
               .PolylineTo({{50, 10}})
               .PolylineTo({{50, 30}}, Form::Short)),
       {"path 20,20 100,20 pen 000000/1 no brush", "path 100,20 100,60 pen 000000/1 no brush"}},
      {"bezier",
       Emf(EmfBuilder().PolyBezier({{0, 0}, {10, 20}, {40, 20}, {50, 0}})),
       {"path 0,0 100,40 pen 000000/1 no brush"}},
      {"bezier to",
       Emf(EmfBuilder().MoveToEx(0, 0).PolyBezierTo({{10, 20}, {40, 20}, {50, 0}}, Form::Short)),
       {"path 0,0 100,40 pen 000000/1 no brush"}},
      {"rectangle", Emf(EmfBuilder().Rectangle({10, 20, 30, 40})), {kDefaultRect}},
      {"round rectangle",
       Emf(EmfBuilder().RoundRect({10, 10, 50, 30}, 10, 10)),
       {"path 20,20 100,60 pen 000000/1 brush ffffff"}},
      {"ellipse",
       Emf(EmfBuilder().Ellipse({0, 0, 100, 50})),
       {"path 0,0 200,100 pen 000000/1 brush ffffff"}},
      {"pixel",
       Emf(EmfBuilder().SetPixelV({10, 10}, kRed)),
       {"path 20,20 22,22 no pen brush ff0000"}},
      {"bit blit without a bitmap",
       Emf(EmfBuilder().BitBlt({10, 10, 30, 30}, {0, 0}, {}, kPatCopy)),
       {"path 20,20 60,60 no pen brush ffffff"}},
      {"text", Emf(EmfBuilder().ExtTextOutW({10, 20}, u"Hi")), {"text Hi at 20,40"}},
      {"clips and the reset",
       Emf(EmfBuilder()
               .IntersectClipRect({10, 10, 50, 50})
               .ExcludeClipRect({20, 20, 30, 30})
               .Ints(kEmfExtSelectClipRgn, {0, 5})),
       {"clip intersect 20,20 100,100", "clip exclude 40,40 60,60", "reset clip"}},
      {"no region to intersect with is refused",
       Emf(EmfBuilder().Ints(kEmfExtSelectClipRgn, {0, 1})),
       {}},
      {"a region replaces the clip",
       Emf(EmfBuilder().Ints(kEmfExtSelectClipRgn,
                             {48, 5, 32, 1, 1, 16, 10, 10, 50, 50, 10, 10, 50, 50})),
       {"reset clip", "clip intersect 20,20 100,100"}},
      {"a region of two rectangles",
       Emf(EmfBuilder().Ints(kEmfExtSelectClipRgn,
                             {64, 5, 32, 1, 2, 32, 0, 0, 50, 50, 0, 0, 10, 10, 40, 40, 50, 50})),
       {"reset clip", "clip intersect 0,0 100,100"}},
      {"a region intersected with the clip",
       Emf(EmfBuilder().Ints(kEmfExtSelectClipRgn,
                             {48, 1, 32, 1, 1, 16, 10, 10, 50, 50, 10, 10, 50, 50})),
       {"clip intersect 20,20 100,100"}},
      {"a region cut out of the clip",
       Emf(EmfBuilder().Ints(kEmfExtSelectClipRgn,
                             {48, 4, 32, 1, 1, 16, 10, 10, 50, 50, 10, 10, 50, 50})),
       {"clip exclude 20,20 100,100"}},
      {"a closed path becomes the clip",
       Emf(EmfBuilder()
               .BeginPath()
               .Rectangle({10, 10, 50, 50})
               .EndPath()
               .Ints(67, {5})
               .Rectangle({10, 20, 30, 40})),
       {"reset clip", "clip intersect 20,20 100,100", kDefaultRect}},
      {"a path still open is no clip",
       Emf(EmfBuilder().BeginPath().Rectangle({10, 10, 50, 50}).Ints(67, {5})),
       {}},
      {"a union with a region is not followed",
       Emf(EmfBuilder().Ints(kEmfExtSelectClipRgn,
                             {48, 2, 32, 1, 1, 16, 10, 10, 50, 50, 10, 10, 50, 50})),
       {}},
      {"a region with more rectangles than it holds is skipped",
       Emf(EmfBuilder().Ints(kEmfExtSelectClipRgn,
                             {48, 5, 32, 1, 2, 16, 10, 10, 50, 50, 10, 10, 50, 50})),
       {}},
      {"unknown record skipped",
       Emf(EmfBuilder().Ints(200, {1, 2, 3}).Rectangle({10, 20, 30, 40})),
       {kDefaultRect}},
      {"end record stops", Emf(EmfBuilder().Ints(14, {0, 16, 20}).Rectangle({10, 20, 30, 40})), {}},
  });
}

TEST(FigurePlayer, EllipseLiesOnTheEllipse) {
  const RecordingCanvas canvas = Played(Emf(EmfBuilder().Ellipse({0, 0, 100, 50})));
  ASSERT_EQ(canvas.paths.size(), 1U);
  const auto subpaths = metafile_test::Flatten(canvas.paths[0].path);
  ASSERT_EQ(subpaths.size(), 1U);
  for (const Point& p : subpaths[0]) {
    const double dx = (p.x - 100) / 100;
    const double dy = (p.y - 50) / 50;
    EXPECT_NEAR(dx * dx + dy * dy, 1, 0.002) << p.x << "," << p.y;
  }
  ExpectNear(subpaths[0].front(), subpaths[0].back(), "closed");
}

// The angle the points of an arc turn through, counter-clockwise on screen
// about `center`, in degrees.
double ScreenSweep(const std::vector<Point>& points, Point center) {
  double sweep = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double a = std::atan2(-(points[i - 1].y - center.y), points[i - 1].x - center.x);
    const double b = std::atan2(-(points[i].y - center.y), points[i].x - center.x);
    double step = b - a;
    if (step > std::numbers::pi) step -= 2 * std::numbers::pi;
    if (step < -std::numbers::pi) step += 2 * std::numbers::pi;
    sweep += step;
  }
  return sweep * 180 / std::numbers::pi;
}

TEST(FigurePlayer, ArcsTurnCounterClockwiseOnScreenUnlessToldOtherwise) {
  // Box (0,0)-(200,200) on screen; from the east point to the north point.
  const Box box{0, 0, 100, 100};
  const Pt east{100, 50};
  const Pt north{50, 0};
  // The same box and rays in a mapping whose y axis points up.
  const Box upBox{0, 0, 254, -254};
  const Pt upEast{254, -127};
  const Pt upNorth{127, 0};
  const auto clockwise = [](EmfBuilder& b) -> EmfBuilder& {
    return b.Ints(kEmfSetArcDirection, {2});
  };
  const auto metric = [](EmfBuilder& b) -> EmfBuilder& { return b.SetMapMode(2); };
  enum class Shape { Arc, Chord, Pie };
  struct Case {
    const char* name;
    Bytes file;
    Shape shape;
    double sweep;
  };
  EmfBuilder up;
  metric(up).Arc(upBox, upEast, upNorth);
  EmfBuilder upClockwise;
  clockwise(metric(upClockwise)).Arc(upBox, upEast, upNorth);
  EmfBuilder downClockwise;
  clockwise(downClockwise).Pie(box, east, north);
  const std::vector<Case> cases = {
      {"WMF arc", Wmf(WmfBuilder().Arc(box, east, north)), Shape::Arc, 90},
      {"WMF chord", Wmf(WmfBuilder().Chord(box, east, north)), Shape::Chord, 90},
      {"WMF pie", Wmf(WmfBuilder().Pie(box, east, north)), Shape::Pie, 90},
      {"EMF arc", Emf(EmfBuilder().Arc(box, east, north)), Shape::Arc, 90},
      {"EMF chord", Emf(EmfBuilder().Chord(box, east, north)), Shape::Chord, 90},
      {"EMF pie, clockwise", Emf(downClockwise), Shape::Pie, -270},
      {"EMF arc, y up", Emf(up), Shape::Arc, 90},
      {"EMF arc, y up, clockwise", Emf(upClockwise), Shape::Arc, -270},
      {"start and end on the same ray: the whole ellipse", Emf(EmfBuilder().Arc(box, east, east)),
       Shape::Arc, 360},
  };
  const Point center{100, 100};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordingCanvas canvas = Played(c.file);
    ASSERT_EQ(canvas.paths.size(), 1U);
    const metafile_test::PathCall& call = canvas.paths[0];
    auto subpaths = metafile_test::Flatten(call.path);
    ASSERT_EQ(subpaths.size(), 1U);
    std::vector<Point> arc = subpaths[0];
    if (c.shape == Shape::Pie) {
      ExpectNear(arc.front(), center, "a pie starts at the centre");
      arc.erase(arc.begin());
    }
    EXPECT_NEAR(ScreenSweep(arc, center), c.sweep, 0.01);
    ExpectNear(arc.front(), {200, 100}, "starts on the start ray");
    if (c.sweep != 360) ExpectNear(arc.back(), {100, 0}, "ends on the end ray");
    for (const Point& p : arc) EXPECT_NEAR(std::hypot(p.x - center.x, p.y - center.y), 100, 0.03);
    const bool closed = call.path.verbs.back() == metafile::Path::Verb::Close;
    EXPECT_EQ(closed, c.shape != Shape::Arc);
    EXPECT_EQ(call.brush.has_value(), c.shape != Shape::Arc);
  }
}

TEST(MappingPlayer, WindowAndViewportOfAWmf) {
  const std::string square = "path 0,0 20,20 pen 000000/1 brush ffffff";
  const auto drawn = [](const std::string& corners) {
    return Log{"path " + corners + " pen 000000/1 brush ffffff"};
  };
  ExpectLogs({
      {"the bounding box onto the target", Wmf(WmfBuilder().Rectangle({0, 0, 10, 10})), {square}},
      {"window extent", Wmf(WmfBuilder().SetWindowExt(50, 100).Rectangle({0, 0, 10, 10})),
       drawn("0,0 40,20")},
      {"window origin", Wmf(WmfBuilder().SetWindowOrg(10, 0).Rectangle({10, 0, 20, 10})), {square}},
      {"window origin offset",
       Wmf(WmfBuilder()
               .SetWindowOrg(10, 0)
               .Words(kWmfOffsetWindowOrg, {5, -10})
               .Rectangle({0, 5, 10, 15})),
       {square}},
      {"viewport origin", Wmf(WmfBuilder().SetViewportOrg(5, 7).Rectangle({0, 0, 10, 10})),
       drawn("5,7 25,27")},
      {"viewport origin offset",
       Wmf(WmfBuilder()
               .SetViewportOrg(5, 7)
               .Words(kWmfOffsetViewportOrg, {3, 1})
               .Rectangle({0, 0, 10, 10})),
       drawn("6,10 26,30")},
      {"viewport extent", Wmf(WmfBuilder().SetViewportExt(100, 50).Rectangle({0, 0, 10, 10})),
       drawn("0,0 10,5")},
      // Denominator and numerator of y, then of x: the window doubles in x.
      {"window extent scaled",
       Wmf(WmfBuilder().Words(kWmfScaleWindowExt, {1, 1, 1, 2}).Rectangle({0, 0, 10, 10})),
       drawn("0,0 10,20")},
      {"window extent scaled by 0/0 is ignored",
       Wmf(WmfBuilder().Words(kWmfScaleWindowExt, {0, 0, 0, 0}).Rectangle({0, 0, 10, 10})),
       {square}},
      {"window extent of 0 is ignored",
       Wmf(WmfBuilder().SetWindowExt(0, 50).Rectangle({0, 0, 10, 10})),
       {square}},
      {"y pointing up",
       Wmf(WmfBuilder().SetWindowOrg(0, 100).SetWindowExt(100, -100).Rectangle({0, 0, 10, 10})),
       drawn("0,180 20,200")},
      {"isotropic: the smaller scale both ways",
       Wmf(WmfBuilder().SetMapMode(7).SetWindowExt(100, 50).Rectangle({0, 0, 10, 10})),
       {square}},
      {"isotropic keeps each axis' direction",
       Wmf(WmfBuilder().SetMapMode(7).SetWindowExt(50, -100).Rectangle({0, 0, 10, 10})),
       drawn("0,-20 20,0")},
      {"unknown mapping mode ignored",
       Wmf(WmfBuilder().SetMapMode(9).Rectangle({0, 0, 10, 10})),
       {square}},
  });
}

TEST(MappingPlayer, FixedMappingModesOfAnEmfPointYUp) {
  struct Case {
    int mode;
    Pt to;
  };
  // Each point is an inch right of the origin and half an inch below it: 100
  // and 50 device pixels.
  const std::vector<Case> cases = {
      {2, {254, -127}}, {3, {2540, -1270}}, {4, {100, -50}}, {5, {1000, -500}}, {6, {1440, -720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const Log log =
        LogOf(Emf(EmfBuilder().SetMapMode(c.mode).MoveToEx(0, 0).LineTo(c.to.x, c.to.y)));
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0], "path 0,0 200,100 pen 000000/1 no brush");
  }
  ExpectLogs({
      {"text mode: device pixels",
       Emf(EmfBuilder().MoveToEx(0, 0).LineTo(100, 50)),
       {"path 0,0 200,100 pen 000000/1 no brush"}},
      {"metric with the viewport origin moved",
       Emf(EmfBuilder().SetMapMode(2).SetViewportOrgEx(0, 100).MoveToEx(0, 0).LineTo(254, -127)),
       {"path 0,200 200,300 pen 000000/1 no brush"}},
      {"anisotropic",
       Emf(EmfBuilder()
               .SetMapMode(8)
               .SetWindowExtEx(1000, 1000)
               .SetViewportExtEx(100, -100)
               .MoveToEx(0, 0)
               .LineTo(1000, -500)),
       {"path 0,0 200,100 pen 000000/1 no brush"}},
      {"window and viewport are ignored in text mode",
       Emf(EmfBuilder()
               .SetWindowExtEx(1000, 1000)
               .SetViewportExtEx(100, 100)
               .MoveToEx(0, 0)
               .LineTo(100, 50)),
       {"path 0,0 200,100 pen 000000/1 no brush"}},
  });
}

TEST(MappingPlayer, EmfWorldTransform) {
  const auto drawn = [](const std::string& corners) {
    return Log{"path " + corners + " pen 000000/1 brush ffffff"};
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ExpectLogs({
      {"translation",
       Emf(EmfBuilder().SetWorldTransform(1, 0, 0, 1, 10, 5).Rectangle({0, 0, 10, 10})),
       drawn("20,10 40,30")},
      // Row vectors: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
      {"quarter turn",
       Emf(EmfBuilder().SetWorldTransform(0, 1, -1, 0, 20, 0).Rectangle({0, 0, 10, 5})),
       drawn("30,0 40,20")},
      {"left multiply: the new transform first",
       Emf(EmfBuilder()
               .SetWorldTransform(2, 0, 0, 2, 0, 0)
               .ModifyWorldTransform(1, 0, 0, 1, 10, 0, 2)
               .Rectangle({0, 0, 10, 10})),
       drawn("40,0 80,40")},
      {"right multiply: the new transform last",
       Emf(EmfBuilder()
               .SetWorldTransform(2, 0, 0, 2, 0, 0)
               .ModifyWorldTransform(1, 0, 0, 1, 10, 0, 3)
               .Rectangle({0, 0, 10, 10})),
       drawn("20,0 60,40")},
      {"identity",
       Emf(EmfBuilder()
               .SetWorldTransform(2, 0, 0, 2, 0, 0)
               .ModifyWorldTransform(5, 0, 0, 5, 9, 9, 1)
               .Rectangle({0, 0, 10, 10})),
       drawn("0,0 20,20")},
      {"set",
       Emf(EmfBuilder()
               .SetWorldTransform(2, 0, 0, 2, 0, 0)
               .ModifyWorldTransform(1, 0, 0, 1, 10, 0, 4)
               .Rectangle({0, 0, 10, 10})),
       drawn("20,0 40,20")},
      {"not finite: ignored",
       Emf(EmfBuilder()
               .SetWorldTransform(2, 0, 0, 2, 0, 0)
               .SetWorldTransform(nan, 0, 0, 1, 0, 0)
               .Rectangle({0, 0, 10, 10})),
       drawn("0,0 40,40")},
      {"applied before the mapping mode",
       Emf(EmfBuilder()
               .SetMapMode(4)
               .SetWorldTransform(1, 0, 0, 1, 0, -50)
               .MoveToEx(0, 0)
               .LineTo(100, 0)),
       {"path 0,100 200,100 pen 000000/1 no brush"}},
  });
}

TEST(ObjectPlayer, PensAreScaledUnlessCosmetic) {
  constexpr int kGeometric = 0x10000;
  ExpectLogs({
      {"WMF pen width scaled",
       Wmf(WmfBuilder().CreatePenIndirect(0, 3, kRed).SelectObject(0).Rectangle({10, 20, 30, 40})),
       {"path 20,40 60,80 pen ff0000/6 brush ffffff"}},
      {"WMF pen of width 0: one pixel",
       Wmf(WmfBuilder().CreatePenIndirect(0, 0, kRed).SelectObject(0).Rectangle({10, 20, 30, 40})),
       {"path 20,40 60,80 pen ff0000/1 brush ffffff"}},
      {"WMF null pen",
       Wmf(WmfBuilder().CreatePenIndirect(5, 3, kRed).SelectObject(0).Rectangle({10, 20, 30, 40})),
       {"path 20,40 60,80 no pen brush ffffff"}},
      {"WMF null pen and null brush: nothing",
       Wmf(WmfBuilder()
               .CreatePenIndirect(5, 3, kRed)
               .SelectObject(0)
               .CreateBrushIndirect(1, kRed, 0)
               .SelectObject(1)
               .Rectangle({10, 20, 30, 40})),
       {}},
      {"EMF pen width scaled",
       Emf(EmfBuilder().CreatePen(1, 0, 2, kBlue).SelectObject(1).Rectangle({10, 20, 30, 40})),
       {"path 20,40 60,80 pen 0000ff/4 brush ffffff"}},
      {"EMF geometric pen scaled",
       Emf(EmfBuilder()
               .ExtCreatePen(1, kGeometric, 5, kBlue)
               .SelectObject(1)
               .Rectangle({10, 20, 30, 40})),
       {"path 20,40 60,80 pen 0000ff/10 brush ffffff"}},
      {"EMF cosmetic pen: one pixel whatever its width",
       Emf(EmfBuilder().ExtCreatePen(1, 0, 5, kBlue).SelectObject(1).Rectangle({10, 20, 30, 40})),
       {"path 20,40 60,80 pen 0000ff/1 brush ffffff"}},
      {"EMF null pen",
       Emf(EmfBuilder()
               .ExtCreatePen(1, kGeometric | 5, 5, kBlue)
               .SelectObject(1)
               .Rectangle({10, 20, 30, 40})),
       {"path 20,40 60,80 no pen brush ffffff"}},
      {"a line with the null pen draws nothing",
       Emf(EmfBuilder().SelectObject(kStock | 8).MoveToEx(0, 0).LineTo(10, 10)),
       {}},
  });
  struct StyleCase {
    int style;
    metafile::PenStyle expected;
  };
  for (const StyleCase& c : std::vector<StyleCase>{{0, metafile::PenStyle::Solid},
                                                   {1, metafile::PenStyle::Dash},
                                                   {2, metafile::PenStyle::Dot},
                                                   {3, metafile::PenStyle::DashDot},
                                                   {4, metafile::PenStyle::DashDotDot}}) {
    SCOPED_TRACE(c.style);
    for (const Bytes& file :
         {Wmf(WmfBuilder().CreatePenIndirect(c.style, 1, kRed).SelectObject(0).LineTo(5, 5)),
          Emf(EmfBuilder().CreatePen(1, c.style, 1, kRed).SelectObject(1).LineTo(5, 5))}) {
      const RecordingCanvas canvas = Played(file);
      ASSERT_EQ(canvas.paths.size(), 1U);
      ASSERT_TRUE(canvas.paths[0].pen.has_value());
      EXPECT_EQ(canvas.paths[0].pen->style, c.expected);
    }
  }
}

TEST(ObjectPlayer, BrushesAndStockObjects) {
  const auto filled = [](const std::string& pen, const std::string& brush) {
    return Log{"path 20,40 60,80 " + pen + " " + brush};
  };
  const std::string black = "pen 000000/1";
  ExpectLogs({
      {"WMF solid",
       Wmf(WmfBuilder()
               .CreateBrushIndirect(0, kGreen, 0)
               .SelectObject(0)
               .Rectangle({10, 20, 30, 40})),
       filled(black, "brush 00ff00")},
      {"WMF null",
       Wmf(WmfBuilder()
               .CreateBrushIndirect(1, kGreen, 0)
               .SelectObject(0)
               .Rectangle({10, 20, 30, 40})),
       filled(black, "no brush")},
      {"WMF hatched",
       Wmf(WmfBuilder()
               .CreateBrushIndirect(2, kGreen, 3)
               .SelectObject(0)
               .Rectangle({10, 20, 30, 40})),
       filled(black, "hatch 3 00ff00")},
      {"WMF hatch of an unknown kind: solid",
       Wmf(WmfBuilder()
               .CreateBrushIndirect(2, kGreen, 9)
               .SelectObject(0)
               .Rectangle({10, 20, 30, 40})),
       filled(black, "brush 00ff00")},
      {"WMF pattern",
       Wmf(WmfBuilder().DibCreatePatternBrush(kDib).SelectObject(0).Rectangle({10, 20, 30, 40})),
       filled(black, "pattern 2x2")},
      {"EMF hatched",
       Emf(EmfBuilder()
               .CreateBrushIndirect(1, 2, kGreen, 5)
               .SelectObject(1)
               .Rectangle({10, 20, 30, 40})),
       filled(black, "hatch 5 00ff00")},
      {"EMF pattern",
       Emf(EmfBuilder().CreateDibPatternBrushPt(1, kDib).SelectObject(1).Rectangle(
           {10, 20, 30, 40})),
       filled(black, "pattern 2x2")},
      {"stock white brush",
       Emf(EmfBuilder()
               .SelectObject(kStock | 4)
               .SelectObject(kStock | 0)
               .Rectangle({10, 20, 30, 40})),
       filled(black, "brush ffffff")},
      {"stock light grey brush",
       Emf(EmfBuilder().SelectObject(kStock | 1).Rectangle({10, 20, 30, 40})),
       filled(black, "brush c0c0c0")},
      {"stock grey brush", Emf(EmfBuilder().SelectObject(kStock | 2).Rectangle({10, 20, 30, 40})),
       filled(black, "brush 808080")},
      {"stock dark grey brush",
       Emf(EmfBuilder().SelectObject(kStock | 3).Rectangle({10, 20, 30, 40})),
       filled(black, "brush 404040")},
      {"stock black brush", Emf(EmfBuilder().SelectObject(kStock | 4).Rectangle({10, 20, 30, 40})),
       filled(black, "brush 000000")},
      {"stock null brush", Emf(EmfBuilder().SelectObject(kStock | 5).Rectangle({10, 20, 30, 40})),
       filled(black, "no brush")},
      {"stock white pen", Emf(EmfBuilder().SelectObject(kStock | 6).Rectangle({10, 20, 30, 40})),
       filled("pen ffffff/1", "brush ffffff")},
      {"stock black pen",
       Emf(EmfBuilder()
               .CreatePen(1, 0, 1, kRed)
               .SelectObject(1)
               .SelectObject(kStock | 7)
               .Rectangle({10, 20, 30, 40})),
       filled(black, "brush ffffff")},
      {"stock null pen", Emf(EmfBuilder().SelectObject(kStock | 8).Rectangle({10, 20, 30, 40})),
       filled("no pen", "brush ffffff")},
      {"stock palette changes nothing",
       Emf(EmfBuilder()
               .SelectObject(kStock | 4)
               .SelectObject(kStock | 15)
               .Rectangle({10, 20, 30, 40})),
       filled(black, "brush 000000")},
  });
}

TEST(ObjectPlayer, PatternBrushKeepsTheBitmap) {
  for (const Bytes& file :
       {Wmf(WmfBuilder().DibCreatePatternBrush(kDib).SelectObject(0).Rectangle({10, 20, 30, 40})),
        Emf(EmfBuilder().CreateDibPatternBrushPt(1, kDib).SelectObject(1).Rectangle(
            {10, 20, 30, 40}))}) {
    const RecordingCanvas canvas = Played(file);
    ASSERT_EQ(canvas.paths.size(), 1U);
    ASSERT_TRUE(canvas.paths[0].brush.has_value());
    const bmp::Image& pattern = *canvas.paths[0].brush->pattern;
    EXPECT_EQ(PixelAt(pattern, 0, 0), 0xFF0000U);
    EXPECT_EQ(PixelAt(pattern, 1, 0), 0x00FF00U);
    EXPECT_EQ(PixelAt(pattern, 0, 1), 0x0000FFU);
    EXPECT_EQ(PixelAt(pattern, 1, 1), 0xFFFFFFU);
  }
}

TEST(ObjectPlayer, FillModeAndBackgroundGoWithTheFigure) {
  const RecordingCanvas canvas = Played(Wmf(WmfBuilder()
                                                .Rectangle({0, 0, 10, 10})
                                                .SetPolyFillMode(2)
                                                .SetBkMode(1)
                                                .SetBkColor(kBlue)
                                                .Rectangle({0, 0, 10, 10})
                                                .SetPolyFillMode(1)
                                                .SetBkMode(2)
                                                .Rectangle({0, 0, 10, 10})));
  ASSERT_EQ(canvas.paths.size(), 3U);
  EXPECT_EQ(canvas.paths[0].rule, metafile::FillRule::Alternate);
  EXPECT_TRUE(canvas.paths[0].background.opaque);
  EXPECT_EQ(canvas.paths[0].background.color, (metafile::Color{255, 255, 255}));
  EXPECT_EQ(canvas.paths[1].rule, metafile::FillRule::Winding);
  EXPECT_FALSE(canvas.paths[1].background.opaque);
  EXPECT_EQ(canvas.paths[1].background.color, (metafile::Color{0, 0, 255}));
  EXPECT_EQ(canvas.paths[2].rule, metafile::FillRule::Alternate);
  EXPECT_TRUE(canvas.paths[2].background.opaque);
}

metafile::TextRun OnlyText(const Bytes& file) {
  const RecordingCanvas canvas = Played(file);
  EXPECT_EQ(canvas.texts.size(), 1U);
  return canvas.texts.empty() ? metafile::TextRun{} : canvas.texts[0];
}

TEST(TextPlayer, FontHeightAndKind) {
  struct Case {
    const char* name;
    Bytes file;
    double emHeight;
    bool heightIsCell;
  };
  const std::vector<Case> cases = {
      {"WMF character height",
       Wmf(WmfBuilder()
               .CreateFontIndirect(-10, 400, false, "Arial")
               .SelectObject(0)
               .TextOut({0, 0}, "a")),
       20, false},
      {"WMF cell height",
       Wmf(WmfBuilder()
               .CreateFontIndirect(10, 400, false, "Arial")
               .SelectObject(0)
               .TextOut({0, 0}, "a")),
       20, true},
      {"WMF default height: the device's", Wmf(WmfBuilder().TextOut({0, 0}, "a")), 12, false},
      {"WMF height follows y only",
       Wmf(WmfBuilder()
               .SetWindowExt(100, 50)
               .CreateFontIndirect(-10, 400, false, "Arial")
               .SelectObject(0)
               .TextOut({0, 0}, "a")),
       40, false},
      {"EMF character height",
       Emf(EmfBuilder()
               .ExtCreateFontIndirectW(1, -10, 400, false, u"Arial")
               .SelectObject(1)
               .ExtTextOutW({0, 0}, u"a")),
       20, false},
      {"EMF default height: the reference device's", Emf(EmfBuilder().ExtTextOutW({0, 0}, u"a")),
       24, false},
      {"EMF metric font",
       Emf(EmfBuilder()
               .SetMapMode(2)
               .ExtCreateFontIndirectW(1, -254, 400, false, u"Arial")
               .SelectObject(1)
               .ExtTextOutW({0, 0}, u"a")),
       200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const metafile::TextRun run = OnlyText(c.file);
    EXPECT_NEAR(run.emHeight, c.emHeight, 1e-6);
    EXPECT_EQ(run.heightIsCell, c.heightIsCell);
  }
}

// A font's own character width goes with the baseline's scale; none leaves
// the face's proportions.
TEST(TextPlayer, FontWidth) {
  constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
  const auto wmfFont = [](std::int16_t width) {
    return WmfBuilder().Words(kCreateFontIndirect, {-10, width, 0, 0, 400, 0, 0, 0, 0});
  };
  struct Case {
    const char* name;
    Bytes file;
    double averageWidth;
  };
  const std::vector<Case> cases = {
      {"WMF width", Wmf(wmfFont(4).SelectObject(0).TextOut({0, 0}, "a")), 8},
      {"WMF negative width", Wmf(wmfFont(-4).SelectObject(0).TextOut({0, 0}, "a")), 8},
      {"WMF width follows x",
       Wmf(wmfFont(4).SetWindowExt(50, 100).SelectObject(0).TextOut({0, 0}, "a")), 16},
      {"WMF no width", Wmf(wmfFont(0).SelectObject(0).TextOut({0, 0}, "a")), 0},
      {"EMF width",
       Emf(EmfBuilder()
               .Ints(82, {1, -10, 6, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
               .SelectObject(1)
               .ExtTextOutW({0, 0}, u"a")),
       12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(OnlyText(c.file).averageWidth, c.averageWidth, 1e-6);
  }
}

TEST(TextPlayer, FontFaceAndStyle) {
  const metafile::TextRun wmf =
      OnlyText(Wmf(WmfBuilder()
                       .CreateFontIndirect(-10, 700, true, "Times New Roman")
                       .SelectObject(0)
                       .TextOut({0, 0}, "a")));
  EXPECT_EQ(wmf.face, "Times New Roman");
  EXPECT_EQ(wmf.weight, 700);
  EXPECT_TRUE(wmf.italic);
  const metafile::TextRun emf =
      OnlyText(Emf(EmfBuilder()
                       .ExtCreateFontIndirectW(1, -10, 300, false, u"Gr\u00fcn")
                       .SelectObject(1)
                       .ExtTextOutW({0, 0}, u"a")));
  EXPECT_EQ(emf.face, "Gr\xc3\xbcn");
  EXPECT_EQ(emf.weight, 300);
  EXPECT_FALSE(emf.italic);
}

TEST(TextPlayer, EscapementTurnsTheBaselineCounterClockwiseOnScreen) {
  struct Case {
    const char* name;
    Bytes file;
    double angle;
  };
  const std::vector<Case> cases = {
      {"WMF none",
       Wmf(WmfBuilder()
               .CreateFontIndirect(-10, 400, false, "Arial", 0)
               .SelectObject(0)
               .TextOut({0, 0}, "a")),
       0},
      {"WMF 90",
       Wmf(WmfBuilder()
               .CreateFontIndirect(-10, 400, false, "Arial", 900)
               .SelectObject(0)
               .TextOut({0, 0}, "a")),
       90},
      {"WMF 45",
       Wmf(WmfBuilder()
               .CreateFontIndirect(-10, 400, false, "Arial", 450)
               .SelectObject(0)
               .TextOut({0, 0}, "a")),
       45},
      {"EMF -30",
       Emf(EmfBuilder()
               .ExtCreateFontIndirectW(1, -10, 400, false, u"Arial", -300)
               .SelectObject(1)
               .ExtTextOutW({0, 0}, u"a")),
       -30},
      {"EMF 90 with y up",
       Emf(EmfBuilder()
               .SetMapMode(2)
               .ExtCreateFontIndirectW(1, -10, 400, false, u"Arial", 900)
               .SelectObject(1)
               .ExtTextOutW({0, 0}, u"a")),
       90},
      {"EMF a world turned a quarter clockwise on screen",
       Emf(EmfBuilder().SetWorldTransform(0, 1, -1, 0, 0, 0).ExtTextOutW({0, 0}, u"a")), -90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(OnlyText(c.file).angleDegrees, c.angle, 1e-6);
  }
}

TEST(TextPlayer, AlignmentFromTheTextAlignFlags) {
  using H = metafile::HorizontalAlign;
  using V = metafile::VerticalAlign;
  struct Case {
    int align;
    H horizontal;
    V vertical;
  };
  const std::vector<Case> cases = {
      {0, H::Left, V::Top},      {2, H::Right, V::Top},      {6, H::Center, V::Top},
      {8, H::Left, V::Bottom},   {24, H::Left, V::Baseline}, {30, H::Center, V::Baseline},
      {10, H::Right, V::Bottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    for (const Bytes& file : {Wmf(WmfBuilder().SetTextAlign(c.align).TextOut({0, 0}, "a")),
                              Emf(EmfBuilder().SetTextAlign(c.align).ExtTextOutW({0, 0}, u"a"))}) {
      const metafile::TextRun run = OnlyText(file);
      EXPECT_EQ(run.horizontal, c.horizontal);
      EXPECT_EQ(run.vertical, c.vertical);
    }
  }
}

TEST(TextPlayer, UpdatingTheCurrentPositionDrawsFromIt) {
  const metafile::TextRun run =
      OnlyText(Wmf(WmfBuilder().SetTextAlign(1).MoveTo(30, 30).TextOut({5, 5}, "a")));
  ExpectNear(run.origin, {60, 60}, "origin");
}

// The recording canvas makes each character 10 output pixels (5 units) long.
TEST(TextPlayer, UpdatingTheCurrentPositionMovesItByTheTextsLength) {
  constexpr int kUpdate = 1;
  constexpr int kRight = 2;
  constexpr int kCenter = 6;
  ExpectLogs({
      {"left: on from the end",
       Wmf(WmfBuilder()
               .SetTextAlign(kUpdate)
               .MoveTo(10, 20)
               .TextOut({0, 0}, "ab")
               .TextOut({0, 0}, "c")
               .LineTo(50, 20)),
       {"text ab at 20,40", "text c at 40,40", "path 50,40 100,40 pen 000000/1 no brush"}},
      {"right: back to the start",
       Wmf(WmfBuilder()
               .SetTextAlign(kUpdate | kRight)
               .MoveTo(40, 20)
               .TextOut({0, 0}, "ab")
               .TextOut({0, 0}, "c")),
       {"text ab at 80,40", "text c at 60,40"}},
      {"centred: stays",
       Wmf(WmfBuilder()
               .SetTextAlign(kUpdate | kCenter)
               .MoveTo(40, 20)
               .TextOut({0, 0}, "ab")
               .TextOut({0, 0}, "c")),
       {"text ab at 80,40", "text c at 80,40"}},
      {"without the flag the position stays",
       Wmf(WmfBuilder().MoveTo(10, 20).TextOut({0, 0}, "ab").LineTo(50, 20)),
       {"text ab at 0,0", "path 20,40 100,40 pen 000000/1 no brush"}},
      {"turned a quarter: on upwards",
       Wmf(WmfBuilder()
               .CreateFontIndirect(-10, 400, false, "", 900)
               .SelectObject(0)
               .SetTextAlign(kUpdate)
               .MoveTo(10, 40)
               .TextOut({0, 0}, "ab")
               .TextOut({0, 0}, "c")),
       {"text ab at 20,80", "text c at 20,60"}},
  });
}

TEST(TextPlayer, AdvancesAreScaledAlongTheBaseline) {
  struct Case {
    const char* name;
    Bytes file;
    std::vector<double> advances;
  };
  const std::vector<Case> cases = {
      {"WMF given", Wmf(WmfBuilder().ExtTextOut({0, 0}, 0, {}, "ab", {5, 6})), {10, 12}},
      {"WMF given, odd length",
       Wmf(WmfBuilder().ExtTextOut({0, 0}, 0, {}, "abc", {5, 6, 7})),
       {10, 12, 14}},
      {"WMF none: the font's own", Wmf(WmfBuilder().ExtTextOut({0, 0}, 0, {}, "ab")), {}},
      {"WMF text out: the font's own", Wmf(WmfBuilder().TextOut({0, 0}, "ab")), {}},
      {"WMF advances along a stretched x",
       Wmf(WmfBuilder().SetWindowExt(50, 100).ExtTextOut({0, 0}, 0, {}, "ab", {5, 6})),
       {20, 24}},
      {"EMF given", Emf(EmfBuilder().ExtTextOutW({0, 0}, u"ab", 0, {}, {5, 6})), {10, 12}},
      {"EMF a character of two code units advances by both",
       Emf(EmfBuilder().ExtTextOutW({0, 0}, u"a\U0001F600b", 0, {}, {1, 2, 3, 4})),
       {2, 10, 8}},
      {"EMF along a turned baseline",
       Emf(EmfBuilder()
               .SetWorldTransform(0, 1, -1, 0, 0, 0)
               .ExtTextOutW({0, 0}, u"ab", 0, {}, {5, 6})),
       {10, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const metafile::TextRun run = OnlyText(c.file);
    ASSERT_EQ(run.advances.size(), c.advances.size());
    for (std::size_t i = 0; i < c.advances.size(); ++i)
      EXPECT_NEAR(run.advances[i], c.advances[i], 1e-6) << i;
  }
}

TEST(TextPlayer, ColourBackgroundAndBoxes) {
  constexpr int kOpaque = 2;
  constexpr int kClipped = 4;
  struct Case {
    const char* name;
    Bytes file;
    std::string opaqueBox;  // corners, or empty for none
    std::string clipBox;
  };
  const std::vector<Case> cases = {
      {"WMF no box",
       Wmf(WmfBuilder().SetTextColor(kRed).SetBkColor(kBlue).SetBkMode(1).ExtTextOut(
           {10, 20}, 0, {0, 0, 50, 20}, "ab")),
       "", ""},
      {"WMF opaque",
       Wmf(WmfBuilder().SetTextColor(kRed).SetBkColor(kBlue).SetBkMode(1).ExtTextOut(
           {10, 20}, kOpaque, {0, 0, 50, 20}, "ab")),
       "0,0 100,40", ""},
      {"WMF clipped",
       Wmf(WmfBuilder().SetTextColor(kRed).SetBkColor(kBlue).SetBkMode(1).ExtTextOut(
           {10, 20}, kClipped, {0, 0, 50, 20}, "ab")),
       "", "0,0 100,40"},
      {"EMF opaque and clipped",
       Emf(EmfBuilder().SetTextColor(kRed).SetBkColor(kBlue).SetBkMode(1).ExtTextOutW(
           {10, 20}, u"ab", kOpaque | kClipped, {5, 5, 50, 20})),
       "10,10 100,40", "10,10 100,40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const metafile::TextRun run = OnlyText(c.file);
    EXPECT_EQ(run.text, U"ab");
    EXPECT_EQ(run.color, (metafile::Color{255, 0, 0}));
    EXPECT_EQ(run.background.color, (metafile::Color{0, 0, 255}));
    EXPECT_FALSE(run.background.opaque);
    ExpectNear(run.origin, {20, 40}, "origin");
    EXPECT_EQ(run.opaqueBox.Empty()
                  ? ""
                  : metafile_test::Corners(metafile_test::PointBounds(run.opaqueBox)),
              c.opaqueBox);
    EXPECT_EQ(
        run.clipBox.Empty() ? "" : metafile_test::Corners(metafile_test::PointBounds(run.clipBox)),
        c.clipBox);
  }
}

TEST(TextPlayer, EmptyTextDrawsOnlyAnOpaqueBox) {
  EXPECT_EQ(LogOf(Wmf(WmfBuilder().ExtTextOut({0, 0}, 0, {0, 0, 10, 10}, ""))), Log{});
  const RecordingCanvas canvas =
      Played(Wmf(WmfBuilder().ExtTextOut({0, 0}, 2, {0, 0, 10, 10}, "")));
  ASSERT_EQ(canvas.texts.size(), 1U);
  EXPECT_EQ(metafile_test::Corners(metafile_test::PointBounds(canvas.texts[0].opaqueBox)),
            "0,0 20,20");
}

// A 2 x 2 bitmap red, green / blue, white placed with every blit record.
TEST(BlitPlayer, PlacesTheWholeBitmap) {
  const Box dest{10, 10, 50, 30};
  const Box source{0, 0, 2, 2};
  struct Case {
    const char* name;
    Bytes file;
    Point bottomRight;  // of the destination, in output pixels
  };
  const std::vector<Case> cases = {
      {"WMF stretch DIB", Wmf(WmfBuilder().StretchDib(dest, source, kDib)), {100, 60}},
      {"WMF DIB stretch blit", Wmf(WmfBuilder().DibStretchBlt(dest, source, kDib)), {100, 60}},
      {"WMF DIB bit blit: the source's size",
       Wmf(WmfBuilder().DibBitBlt({10, 10}, source, kDib)),
       {24, 24}},
      {"EMF stretch DI bits", Emf(EmfBuilder().StretchDiBits(dest, source, kDib)), {100, 60}},
      {"EMF bit blit", Emf(EmfBuilder().BitBlt({10, 10, 12, 12}, {0, 0}, kDib)), {24, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordingCanvas canvas = Played(c.file);
    ASSERT_EQ(canvas.images.size(), 1U);
    const metafile::ImageBlit& blit = canvas.images[0];
    EXPECT_EQ(blit.op, metafile::RasterOp::SourceCopy);
    EXPECT_EQ(blit.sourceX, 0);
    EXPECT_EQ(blit.sourceY, 0);
    EXPECT_EQ(blit.sourceWidth, 2);
    EXPECT_EQ(blit.sourceHeight, 2);
    ExpectNear(blit.topLeft, {20, 20}, "top left");
    ExpectNear(blit.topRight, {c.bottomRight.x, 20}, "top right");
    ExpectNear(blit.bottomLeft, {20, c.bottomRight.y}, "bottom left");
    ASSERT_EQ(blit.image->Width(), 2);
    ASSERT_EQ(blit.image->Height(), 2);
    EXPECT_EQ(PixelAt(*blit.image, 0, 0), 0xFF0000U);
    EXPECT_EQ(PixelAt(*blit.image, 1, 0), 0x00FF00U);
    EXPECT_EQ(PixelAt(*blit.image, 0, 1), 0x0000FFU);
    EXPECT_EQ(PixelAt(*blit.image, 1, 1), 0xFFFFFFU);
  }
}

TEST(BlitPlayer, SourceReachingOutsideTheBitmapMovesAndShrinksTheDestination) {
  // Destination boxes get 10 logical units (20 output pixels) per source pixel.
  struct Case {
    const char* name;
    Box source;
    Box dest;
    std::string log;  // empty: nothing drawn
    Point topRight;
    Point bottomLeft;
  };
  const std::vector<Case> cases = {
      {"inside", {0, 0, 2, 2}, {0, 0, 20, 20}, "image 2x2 from 0,0 2,2 at 0,0", {40, 0}, {0, 40}},
      {"one column left of it",
       {-1, 0, 2, 2},
       {0, 0, 30, 20},
       "image 2x2 from 0,0 2,2 at 20,0",
       {60, 0},
       {20, 40}},
      {"one column right of it",
       {1, 0, 4, 2},
       {0, 0, 30, 20},
       "image 2x2 from 1,0 1,2 at 0,0",
       {20, 0},
       {0, 40}},
      {"rows above and below it",
       {0, -1, 2, 3},
       {0, 0, 20, 40},
       "image 2x2 from 0,0 2,2 at 0,20",
       {40, 20},
       {0, 60}},
      {"the bottom row",
       {0, 1, 2, 2},
       {0, 0, 20, 10},
       "image 2x2 from 0,1 2,1 at 0,0",
       {40, 0},
       {0, 20}},
      {"mirrored",
       {2, 0, 0, 2},
       {0, 0, 20, 20},
       "image 2x2 from 0,0 2,2 at 40,0",
       {0, 0},
       {40, 40}},
      {"wholly outside", {5, 5, 7, 7}, {0, 0, 20, 20}, "", {}, {}},
      {"no width", {1, 0, 1, 2}, {0, 0, 20, 20}, "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordingCanvas canvas = Played(Wmf(WmfBuilder().DibStretchBlt(c.dest, c.source, kDib)));
    if (c.log.empty()) {
      EXPECT_EQ(canvas.log, Log{});
      continue;
    }
    ASSERT_EQ(canvas.log, Log{c.log});
    ExpectNear(canvas.images[0].topRight, c.topRight, "top right");
    ExpectNear(canvas.images[0].bottomLeft, c.bottomLeft, "bottom left");
  }
}

// The records that carry a DIB with its source rectangle measure that
// rectangle from the bitmap's lower-left corner when the bitmap is stored
// bottom row first; those that copy from a bitmap measure from the top.
TEST(BlitPlayer, SourceRowsOfABottomUpDibCountFromTheBottom) {
  // One column, top to bottom red, green, blue; stored bottom-up.
  const Bytes bottomUp = PackedDib24(1, 3, {0xFF0000, 0x00FF00, 0x0000FF});
  // The same bytes read top-down: blue, green, red from the top.
  Bytes topDown = bottomUp;
  topDown[8] = 0xFD;  // height -3
  topDown[9] = topDown[10] = topDown[11] = 0xFF;
  struct Case {
    const char* name;
    Bytes file;
    std::int32_t sourceY;  // first row drawn, from the top
    std::int32_t sourceHeight;
    std::uint32_t firstColor;
    double bottom;  // of the destination, in output pixels
  };
  const Box dest{0, 0, 10, 10};
  const std::vector<Case> cases = {
      {"WMF stretch DIB, bottom row", Wmf(WmfBuilder().StretchDib(dest, {0, 0, 1, 1}, bottomUp)), 2,
       1, 0x0000FF, 20},
      {"WMF stretch DIB, middle row", Wmf(WmfBuilder().StretchDib(dest, {0, 1, 1, 2}, bottomUp)), 1,
       1, 0x00FF00, 20},
      {"WMF stretch DIB, lower two rows",
       Wmf(WmfBuilder().StretchDib(dest, {0, 0, 1, 2}, bottomUp)), 1, 2, 0x00FF00, 20},
      {"WMF stretch DIB, a row below the bitmap: the bottom row in the upper half",
       Wmf(WmfBuilder().StretchDib(dest, {0, -1, 1, 1}, bottomUp)), 2, 1, 0x0000FF, 10},
      {"WMF stretch DIB, top-down bitmap: top row",
       Wmf(WmfBuilder().StretchDib(dest, {0, 0, 1, 1}, topDown)), 0, 1, 0x0000FF, 20},
      {"EMF stretch DI bits, bottom row",
       Emf(EmfBuilder().StretchDiBits(dest, {0, 0, 1, 1}, bottomUp)), 2, 1, 0x0000FF, 20},
      {"EMF stretch DI bits, top-down bitmap: top row",
       Emf(EmfBuilder().StretchDiBits(dest, {0, 0, 1, 1}, topDown)), 0, 1, 0x0000FF, 20},
      {"WMF DIB stretch blit: top row",
       Wmf(WmfBuilder().DibStretchBlt(dest, {0, 0, 1, 1}, bottomUp)), 0, 1, 0xFF0000, 20},
      {"WMF DIB bit blit: top row", Wmf(WmfBuilder().DibBitBlt({0, 0}, {0, 0, 1, 1}, bottomUp)), 0,
       1, 0xFF0000, 2},
      {"EMF bit blit: top row", Emf(EmfBuilder().BitBlt({0, 0, 1, 1}, {0, 0}, bottomUp)), 0, 1,
       0xFF0000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordingCanvas canvas = Played(c.file);
    ASSERT_EQ(canvas.images.size(), 1U);
    const metafile::ImageBlit& blit = canvas.images[0];
    EXPECT_EQ(blit.sourceY, c.sourceY);
    EXPECT_EQ(blit.sourceHeight, c.sourceHeight);
    EXPECT_EQ(PixelAt(*blit.image, 0, blit.sourceY), c.firstColor);
    EXPECT_NEAR(blit.topLeft.y, 0, 1e-6);
    EXPECT_NEAR(blit.bottomLeft.y, c.bottom, 1e-6);
  }
}

TEST(BlitPlayer, RasterOperations) {
  using Op = metafile::RasterOp;
  struct Case {
    std::uint32_t rop;
    std::optional<Op> op;  // none: not drawn
  };
  const std::vector<Case> cases = {
      {kSrcCopy, Op::SourceCopy},      {0x008800C6, Op::SourceAnd},
      {0x00EE0086, Op::SourcePaint},   {0x00660046, Op::SourceInvert},
      {0x00330008, Op::NotSourceCopy}, {0x00C000CA, std::nullopt},
      {kDstInvert, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rop);
    for (const Bytes& file :
         {Wmf(WmfBuilder().StretchDib({0, 0, 10, 10}, {0, 0, 2, 2}, kDib, c.rop)),
          Emf(EmfBuilder().StretchDiBits({0, 0, 10, 10}, {0, 0, 2, 2}, kDib, c.rop))}) {
      const RecordingCanvas canvas = Played(file);
      ASSERT_EQ(canvas.images.size(), c.op ? 1U : 0U);
      if (c.op) {
        EXPECT_EQ(canvas.images[0].op, *c.op);
      }
    }
  }
}

TEST(PathPlayer, FiguresBetweenBeginAndEndMakeOnePath) {
  const auto triangle = [](EmfBuilder& b) -> EmfBuilder& {
    return b.BeginPath().MoveToEx(10, 10).LineTo(50, 10).LineTo(50, 50).CloseFigure().EndPath();
  };
  EmfBuilder strokeAndFill;
  triangle(strokeAndFill).StrokeAndFillPath();
  EmfBuilder fill;
  triangle(fill).FillPath();
  EmfBuilder stroke;
  triangle(stroke).StrokePath();
  EmfBuilder twice;
  triangle(twice).FillPath().FillPath();
  EmfBuilder aborted;
  triangle(aborted).Ints(kEmfAbortPath, {}).FillPath();
  EmfBuilder open;
  open.BeginPath().MoveToEx(10, 10).LineTo(50, 10).FillPath();
  EmfBuilder figures;
  figures.BeginPath()
      .Rectangle({0, 0, 10, 10})
      .Ellipse({40, 40, 50, 50})
      .EndPath()
      .StrokeAndFillPath();
  const std::string triangleBox = "path 20,20 100,100 ";
  ExpectLogs({
      {"stroke and fill", Emf(strokeAndFill), {triangleBox + "pen 000000/1 brush ffffff"}},
      {"fill", Emf(fill), {triangleBox + "no pen brush ffffff"}},
      {"stroke", Emf(stroke), {triangleBox + "pen 000000/1 no brush"}},
      {"a path is used once", Emf(twice), {triangleBox + "no pen brush ffffff"}},
      {"aborted", Emf(aborted), {}},
      {"still open", Emf(open), {}},
      {"closed figures join", Emf(figures), {"path 0,0 100,100 pen 000000/1 brush ffffff"}},
  });
  const RecordingCanvas canvas = Played(Emf(strokeAndFill));
  using V = metafile::Path::Verb;
  EXPECT_EQ(canvas.paths.at(0).path.verbs,
            (std::vector<V>{V::MoveTo, V::LineTo, V::LineTo, V::Close}));
}

TEST(StatePlayer, RestoreDcRelativeAndAbsolute) {
  const auto pens = [](WmfBuilder& b) -> WmfBuilder& {
    return b.CreatePenIndirect(0, 0, kRed)
        .CreatePenIndirect(0, 0, kGreen)
        .CreatePenIndirect(0, 0, kBlue);
  };
  const auto line = [](const char* color) {
    return std::string("path 0,0 20,20 pen ") + color + "/1 no brush";
  };
  WmfBuilder relative;
  pens(relative)
      .SelectObject(0)
      .SaveDC()
      .SelectObject(1)
      .SaveDC()
      .SelectObject(2)
      .RestoreDC(-2)
      .LineTo(10, 10);
  WmfBuilder absolute;
  pens(absolute)
      .SelectObject(0)
      .SaveDC()
      .SelectObject(1)
      .SaveDC()
      .SelectObject(2)
      .SaveDC()
      .RestoreDC(2)
      .LineTo(10, 10)
      .RestoreDC(1)
      .MoveTo(0, 0)
      .LineTo(10, 10);
  WmfBuilder mapping;
  mapping.SaveDC().SetWindowExt(50, 50).RestoreDC(-1).Rectangle({0, 0, 10, 10});
  WmfBuilder beyond;
  pens(beyond)
      .SelectObject(0)
      .SaveDC()
      .SelectObject(1)
      .RestoreDC(-2)
      .RestoreDC(2)
      .RestoreDC(0)
      .LineTo(10, 10);
  ExpectLogs({
      {"two back", Wmf(relative), {"save", "save", "restore", "restore", line("ff0000")}},
      {"by depth",
       Wmf(absolute),
       {"save", "save", "save", "restore", "restore", line("00ff00"), "restore", line("ff0000")}},
      {"the mapping comes back",
       Wmf(mapping),
       {"save", "restore", "path 0,0 20,20 pen 000000/1 brush ffffff"}},
      {"beyond the depth: ignored", Wmf(beyond), {"save", line("00ff00")}},
  });
}

TEST(StatePlayer, ExhaustedCanvasStopsPlayback) {
  WmfBuilder wmf;
  EmfBuilder emf;
  for (int i = 0; i < 10; ++i) {
    wmf.Rectangle({i, i, i + 5, i + 5});
    emf.Rectangle({i, i, i + 5, i + 5});
  }
  for (const Bytes& file : {Wmf(wmf), Emf(emf)}) {
    RecordingCanvas canvas(3);
    metafile::Metafile::Parse(file).Play(canvas, {0, 0, 200, 200});
    EXPECT_EQ(canvas.log.size(), 3U);
  }
}

// ---- Broken records: skipped, or the end of the playback; never a crash.

// What a file draws after the record under test, with the default pen and
// brush or with the red pen selected first.
const std::string kSentinel = "path 20,20 40,40 pen 000000/1 brush ffffff";
const std::string kRedSentinel = "path 20,20 40,40 pen ff0000/1 brush ffffff";

template <class Builder>
struct Broken {
  const char* name;
  std::function<void(Builder&)> records;
  Log log;  // of the records and the sentinel after them
};
using BrokenWmf = Broken<WmfBuilder>;
using BrokenEmf = Broken<EmfBuilder>;

template <class Builder>
void ExpectLogsWithSentinel(const std::vector<Broken<Builder>>& cases) {
  for (const Broken<Builder>& c : cases) {
    SCOPED_TRACE(c.name);
    Builder b;
    c.records(b);
    b.Rectangle({10, 10, 20, 20});
    EXPECT_EQ(LogOf(FileOf(b)), c.log);
  }
}

TEST(HostileWmf, BrokenRecordsAreSkippedOrEndThePlayback) {
  const Bytes cutDib(kDib.begin(), kDib.begin() + 44);
  const std::vector<BrokenWmf> cases = {
      {"size 0",
       [](WmfBuilder& b) {
         b.RecordWithSize(0, 0x041B, {0, 0, 0, 0, 0, 0, 0, 0});
       },
       {}},
      {"size below the record header",
       [](WmfBuilder& b) {
         b.RecordWithSize(2, 0x041B, {0, 0, 0, 0, 0, 0, 0, 0});
       },
       {}},
      {"size past the end",
       [](WmfBuilder& b) {
         b.RecordWithSize(0x7FFFFFFF, 0x041B, {0, 0, 0, 0, 0, 0, 0, 0});
       },
       {}},
      {"rectangle, 3 words",
       [](WmfBuilder& b) {
         b.Words(0x041B, {1, 2, 3});
       },
       {kSentinel}},
      {"ellipse, 3 words",
       [](WmfBuilder& b) {
         b.Words(0x0418, {1, 2, 3});
       },
       {kSentinel}},
      {"round rectangle, 5 words",
       [](WmfBuilder& b) {
         b.Words(0x061C, {1, 2, 3, 4, 5});
       },
       {kSentinel}},
      {"arc, 7 words",
       [](WmfBuilder& b) {
         b.Words(0x0817, {1, 2, 3, 4, 5, 6, 7});
       },
       {kSentinel}},
      {"pie, 7 words",
       [](WmfBuilder& b) {
         b.Words(0x081A, {1, 2, 3, 4, 5, 6, 7});
       },
       {kSentinel}},
      {"chord, 7 words",
       [](WmfBuilder& b) {
         b.Words(0x0830, {1, 2, 3, 4, 5, 6, 7});
       },
       {kSentinel}},
      {"line to, 1 word", [](WmfBuilder& b) { b.Words(0x0213, {5}); }, {kSentinel}},
      {"move to, 1 word, then a line",
       [](WmfBuilder& b) { b.MoveTo(10, 10).Words(0x0214, {50}).LineTo(20, 10); },
       {"path 20,20 40,20 pen 000000/1 no brush", kSentinel}},
      {"pixel, 3 words",
       [](WmfBuilder& b) {
         b.Words(0x041F, {1, 2, 3});
       },
       {kSentinel}},
      {"pattern blit, 5 words",
       [](WmfBuilder& b) {
         b.Words(0x061D, {0x42, 0, 5, 5, 0});
       },
       {kSentinel}},
      {"polygon, no count", [](WmfBuilder& b) { b.Words(0x0324, {}); }, {kSentinel}},
      {"polygon, more points than the record",
       [](WmfBuilder& b) {
         b.Words(0x0324, {1000, 0, 0, 10, 0, 10, 10});
       },
       {kSentinel}},
      {"polyline, more points than the record",
       [](WmfBuilder& b) {
         b.Words(0x0325, {3, 0, 0, 10, 0});
       },
       {kSentinel}},
      {"poly-polygon, counts missing",
       [](WmfBuilder& b) {
         b.Words(0x0538, {2, 3});
       },
       {kSentinel}},
      {"poly-polygon, 65535 polygons",
       [](WmfBuilder& b) {
         b.Words(0x0538, {-1, 3, 3});
       },
       {kSentinel}},
      {"poly-polygon, totals beyond the points",
       [](WmfBuilder& b) {
         b.Words(0x0538, {2, 3, -1, 0, 0, 1, 1, 2, 2});
       },
       {kSentinel}},
      {"text out, string missing",
       [](WmfBuilder& b) {
         b.Words(0x0521, {10, 0x6261});
       },
       {kSentinel}},
      {"text out, position missing",
       [](WmfBuilder& b) {
         b.Words(0x0521, {2, 0x6261});
       },
       {kSentinel}},
      {"ext text out, 3 words",
       [](WmfBuilder& b) {
         b.Words(0x0A32, {1, 2, 3});
       },
       {kSentinel}},
      {"ext text out, string longer than the record",
       [](WmfBuilder& b) {
         b.Words(0x0A32, {20, 10, 50, 0, 0x6261});
       },
       {kSentinel}},
      {"ext text out, box missing",
       [](WmfBuilder& b) {
         b.Words(0x0A32, {20, 10, 2, 2, 0x6261});
       },
       {kSentinel}},
      {"ext text out, advances missing: the font's own",
       [](WmfBuilder& b) {
         b.Words(0x0A32, {20, 10, 2, 0, 0x6261, 7});
       },
       {"text ab at 20,40", kSentinel}},
      {"stretch DIB, no bitmap",
       [](WmfBuilder& b) {
         b.StretchDib({0, 0, 10, 10}, {0, 0, 2, 2}, {});
       },
       {kSentinel}},
      {"stretch DIB, bitmap cut short",
       [&cutDib](WmfBuilder& b) {
         b.StretchDib({0, 0, 10, 10}, {0, 0, 2, 2}, cutDib);
       },
       {kSentinel}},
      {"DIB stretch blit, bitmap cut short",
       [&cutDib](WmfBuilder& b) {
         b.DibStretchBlt({0, 0, 10, 10}, {0, 0, 2, 2}, cutDib);
       },
       {kSentinel}},
      {"DIB bit blit, bitmap of garbage",
       [](WmfBuilder& b) {
         b.DibBitBlt({0, 0}, {0, 0, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
       },
       {kSentinel}},
      {"set window extent, 1 word", [](WmfBuilder& b) { b.Words(0x020C, {50}); }, {kSentinel}},
      {"select object, no index", [](WmfBuilder& b) { b.Words(0x012D, {}); }, {kSentinel}},
      {"restore DC, no argument",
       [](WmfBuilder& b) { b.SaveDC().Words(0x0127, {}); },
       {"save", kSentinel}},
  };
  ExpectLogsWithSentinel(cases);
}

TEST(HostileWmf, BadObjectIndicesLeaveThePreviousObjectSelected) {
  const auto redPen = [](WmfBuilder& b) -> WmfBuilder& {
    return b.CreatePenIndirect(0, 0, kRed).SelectObject(0);
  };
  const std::vector<BrokenWmf> cases = {
      {"index outside the table",
       [&](WmfBuilder& b) { redPen(b).SelectObject(500); },
       {kRedSentinel}},
      {"negative index", [&](WmfBuilder& b) { redPen(b).SelectObject(-1); }, {kRedSentinel}},
      {"deleted index",
       [&](WmfBuilder& b) {
         redPen(b).CreatePenIndirect(0, 0, kBlue).DeleteObject(1).SelectObject(1);
       },
       {kRedSentinel}},
      {"delete outside the table",
       [&](WmfBuilder& b) { redPen(b).DeleteObject(900).SelectObject(0); },
       {kRedSentinel}},
      {"a deleted slot is reused",
       [&](WmfBuilder& b) {
         redPen(b)
             .CreatePenIndirect(0, 0, kBlue)
             .DeleteObject(0)
             .CreatePenIndirect(0, 0, kGreen)
             .SelectObject(0);
       },
       {"path 20,20 40,40 pen 00ff00/1 brush ffffff"}},
      {"pen record too short",
       [&](WmfBuilder& b) {
         redPen(b).Words(0x02FA, {0, 3, 0, 0x00FF}).SelectObject(1);
       },
       {kRedSentinel}},
      {"brush record too short",
       [&](WmfBuilder& b) {
         redPen(b).Words(0x02FC, {0, 0x00FF, 0}).SelectObject(1);
       },
       {kRedSentinel}},
      {"font record too short",
       [&](WmfBuilder& b) {
         redPen(b).Words(0x02FB, {-40, 0, 0}).SelectObject(1).TextOut({0, 0}, "a");
       },
       {"text a at 0,0", kRedSentinel}},
      {"pattern brush whose bitmap cannot be read holds its slot",
       [&](WmfBuilder& b) {
         redPen(b)
             .DibCreatePatternBrush({1, 2, 3})
             .CreateBrushIndirect(0, kBlue, 0)
             .SelectObject(1)
             .SelectObject(2);
       },
       {"path 20,20 40,40 pen ff0000/1 brush 0000ff"}},
  };
  ExpectLogsWithSentinel(cases);
}

TEST(HostileWmf, ObjectsBeyondTheHeadersCountAreNotKept) {
  WmfBuilder b;
  b.CreatePenIndirect(0, 0, kRed).SelectObject(0).Rectangle({10, 10, 20, 20});
  EXPECT_EQ(LogOf(b.Placeable({0, 0, 100, 100}, 96, 0)), Log{kSentinel});
}

TEST(HostileWmf, DeepSaveNestingStaysBalanced) {
  WmfBuilder b;
  b.CreatePenIndirect(0, 0, kRed).SelectObject(0);
  for (int i = 0; i < 5000; ++i) b.SaveDC();
  b.CreatePenIndirect(0, 0, kBlue).SelectObject(1);
  for (int i = 0; i < 5000; ++i) b.RestoreDC(-1);
  b.Rectangle({10, 10, 20, 20});
  const RecordingCanvas canvas = Played(Wmf(b));
  EXPECT_EQ(canvas.depth, 0);
  EXPECT_EQ(canvas.minDepth, 0);
  EXPECT_GT(canvas.maxDepth, 0);
  EXPECT_LE(canvas.maxDepth, 5000);
  EXPECT_EQ(canvas.log.back(), kRedSentinel);
}

// A record the builder writes, taken out of its file.
Bytes EmfRecord(const std::function<void(EmfBuilder&)>& write) {
  EmfBuilder b;
  write(b);
  const Bytes file = b.Bytes();
  return Bytes(file.begin() + 88, file.end() - 20);
}

struct Field {
  std::size_t offset;
  std::uint32_t value;
};

// The record with 32-bit fields replaced, added to `b` as it is.
void AddPatched(EmfBuilder& b, Bytes record, std::initializer_list<Field> fields) {
  for (const Field& f : fields) {
    for (std::size_t i = 0; i < 4; ++i)
      record.at(f.offset + i) = static_cast<std::uint8_t>(f.value >> (8 * i));
  }
  const std::uint32_t type = std::uint32_t{record[0]} | std::uint32_t{record[1]} << 8 |
                             std::uint32_t{record[2]} << 16 | std::uint32_t{record[3]} << 24;
  b.Record(type, Bytes(record.begin() + 8, record.end()));
}

TEST(HostileEmf, BrokenRecordsAreSkippedOrEndThePlayback) {
  const Bytes stretch = EmfRecord([](EmfBuilder& b) {
    b.StretchDiBits({0, 0, 10, 10}, {0, 0, 2, 2}, kDib);
  });
  const Bytes bitBlt = EmfRecord([](EmfBuilder& b) { b.BitBlt({0, 0, 10, 10}, {0, 0}, kDib); });
  const Bytes text = EmfRecord([](EmfBuilder& b) {
    b.ExtTextOutW({10, 10}, u"ab", 0, {}, {5, 6});
  });
  const Bytes polyPolygon = EmfRecord([](EmfBuilder& b) {
    b.PolyPolygon({{{0, 0}, {9, 0}, {9, 9}}, {{1, 1}, {2, 2}, {3, 1}}});
  });
  const Bytes polyline = EmfRecord([](EmfBuilder& b) { b.Polyline({{0, 0}, {9, 0}, {9, 9}}); });
  const std::vector<BrokenEmf> cases = {
      {"size 0",
       [](EmfBuilder& b) {
         b.RecordWithSize(0, 43, {0, 0, 0, 0});
       },
       {}},
      {"size below the record header",
       [](EmfBuilder& b) {
         b.RecordWithSize(4, 43, {0, 0, 0, 0});
       },
       {}},
      {"size past the end",
       [](EmfBuilder& b) {
         b.RecordWithSize(0x7FFFFFF0, 43, {0, 0, 0, 0});
       },
       {}},
      {"rectangle, 3 fields",
       [](EmfBuilder& b) {
         b.Ints(43, {1, 2, 3});
       },
       {kSentinel}},
      {"ellipse, 3 fields",
       [](EmfBuilder& b) {
         b.Ints(42, {1, 2, 3});
       },
       {kSentinel}},
      {"round rectangle, 5 fields",
       [](EmfBuilder& b) {
         b.Ints(44, {1, 2, 3, 4, 5});
       },
       {kSentinel}},
      {"arc, 7 fields",
       [](EmfBuilder& b) {
         b.Ints(45, {1, 2, 3, 4, 5, 6, 7});
       },
       {kSentinel}},
      {"chord, 7 fields",
       [](EmfBuilder& b) {
         b.Ints(46, {1, 2, 3, 4, 5, 6, 7});
       },
       {kSentinel}},
      {"pie, 7 fields",
       [](EmfBuilder& b) {
         b.Ints(47, {1, 2, 3, 4, 5, 6, 7});
       },
       {kSentinel}},
      {"line to, 1 field", [](EmfBuilder& b) { b.Ints(54, {5}); }, {kSentinel}},
      {"pixel, 2 fields",
       [](EmfBuilder& b) {
         b.Ints(15, {5, 5});
       },
       {kSentinel}},
      {"polyline, more points than the record",
       [&](EmfBuilder& b) {
         AddPatched(b, polyline, {{24, 4}});
       },
       {kSentinel}},
      {"polyline, 2^31 points",
       [&](EmfBuilder& b) {
         AddPatched(b, polyline, {{24, 0x80000000}});
       },
       {kSentinel}},
      {"polyline, no count",
       [](EmfBuilder& b) {
         b.Ints(4, {0, 0, 9, 9});
       },
       {kSentinel}},
      {"poly-polygon, counts whose sum wraps to the total in 32 bits",
       [&](EmfBuilder& b) {
         AddPatched(b, polyPolygon, {{32, 0xFFFFFFFF}, {36, 7}});
       },
       {kSentinel}},
      {"poly-polygon, a billion polygons",
       [&](EmfBuilder& b) {
         AddPatched(b, polyPolygon, {{24, 0x40000000}});
       },
       {kSentinel}},
      {"poly-polygon, total not the sum",
       [&](EmfBuilder& b) {
         AddPatched(b, polyPolygon, {{28, 5}});
       },
       {kSentinel}},
      {"text, too short for its fixed part",
       [](EmfBuilder& b) {
         b.Ints(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 2});
       },
       {kSentinel}},
      {"text, string outside the record",
       [&](EmfBuilder& b) {
         AddPatched(b, text, {{48, 0xFFFFFFF0}});
       },
       {kSentinel}},
      {"text, string longer than the record",
       [&](EmfBuilder& b) {
         AddPatched(b, text, {{44, 0x7FFFFFFF}});
       },
       {kSentinel}},
      {"text, advances outside the record: the font's own",
       [&](EmfBuilder& b) {
         AddPatched(b, text, {{72, 0xFFFFFFF8}});
       },
       {"text ab at 20,20", kSentinel}},
      {"stretch DI bits, too short",
       [](EmfBuilder& b) {
         b.Ints(81, {0, 0, 10, 10, 0, 0, 0, 0});
       },
       {kSentinel}},
      {"stretch DI bits, header outside the record",
       [&](EmfBuilder& b) {
         AddPatched(b, stretch, {{48, 0xFFFFFFF0}});
       },
       {kSentinel}},
      {"stretch DI bits, header size past the end",
       [&](EmfBuilder& b) {
         AddPatched(b, stretch, {{52, 0x7FFFFFFF}});
       },
       {kSentinel}},
      {"stretch DI bits, pixels outside the record",
       [&](EmfBuilder& b) {
         AddPatched(b, stretch, {{56, 0xFFFFFFFF}});
       },
       {kSentinel}},
      {"stretch DI bits, pixel size past the end",
       [&](EmfBuilder& b) {
         AddPatched(b, stretch, {{60, 0xFFFFFFFF}});
       },
       {kSentinel}},
      {"stretch DI bits, palette colours",
       [&](EmfBuilder& b) {
         AddPatched(b, stretch, {{64, 1}});
       },
       {kSentinel}},
      {"bit blit, header outside the record",
       [&](EmfBuilder& b) {
         AddPatched(b, bitBlt, {{84, 0x10000000}});
       },
       {kSentinel}},
      {"set world transform, short",
       [](EmfBuilder& b) {
         b.Ints(35, {2, 0, 0});
       },
       {kSentinel}},
      {"select object, no index", [](EmfBuilder& b) { b.Ints(37, {}); }, {kSentinel}},
      {"restore DC beyond the depth",
       [](EmfBuilder& b) { b.SaveDC().RestoreDC(-3).RestoreDC(5).RestoreDC(0); },
       {"save", kSentinel}},
  };
  ExpectLogsWithSentinel(cases);
}

TEST(HostileEmf, BadObjectIndicesLeaveThePreviousObjectSelected) {
  const auto redPen = [](EmfBuilder& b) -> EmfBuilder& {
    return b.CreatePen(1, 0, 0, kRed).SelectObject(1);
  };
  const std::vector<BrokenEmf> cases = {
      {"index outside the table",
       [&](EmfBuilder& b) { redPen(b).SelectObject(999); },
       {kRedSentinel}},
      {"index never filled", [&](EmfBuilder& b) { redPen(b).SelectObject(0); }, {kRedSentinel}},
      {"deleted index",
       [&](EmfBuilder& b) { redPen(b).CreatePen(2, 0, 0, kBlue).DeleteObject(2).SelectObject(2); },
       {kRedSentinel}},
      {"created at index 0, which is the file's",
       [&](EmfBuilder& b) { redPen(b).CreatePen(0, 0, 0, kBlue).SelectObject(0); },
       {kRedSentinel}},
      {"unknown stock object",
       [&](EmfBuilder& b) { redPen(b).SelectObject(kStock | 0x7FFF); },
       {kRedSentinel}},
      {"pen record too short",
       [&](EmfBuilder& b) {
         redPen(b).Ints(38, {2, 0, 3}).SelectObject(2);
       },
       {kRedSentinel}},
      {"extended pen record too short",
       [&](EmfBuilder& b) {
         redPen(b).Ints(95, {2, 0, 0, 0, 0, 0}).SelectObject(2);
       },
       {kRedSentinel}},
      {"pattern brush whose bitmap lies outside the record",
       [&](EmfBuilder& b) {
         redPen(b)
             .CreateBrushIndirect(2, 0, kBlue, 0)
             .SelectObject(2)
             .Ints(94, {3, 0, 0x7FFFFFF0, 40, 0x7FFFFFF0, 16})
             .SelectObject(3);
       },
       {"path 20,20 40,40 pen ff0000/1 brush 0000ff"}},
  };
  ExpectLogsWithSentinel(cases);
}

TEST(HostileEmf, ObjectsBeyondTheHeadersCountAreNotKept) {
  EmfBuilder b;
  b.CreatePen(5, 0, 0, kRed).SelectObject(5).Rectangle({10, 10, 20, 20});
  EmfBuilder::Header header = EmfHeader();
  header.handles = 2;
  EXPECT_EQ(LogOf(b.Bytes(header)), Log{kSentinel});
}

}  // namespace
