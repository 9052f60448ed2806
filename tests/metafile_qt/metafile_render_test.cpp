// Metafiles drawn by the picture view's graphic: small files, one per record
// family, loaded from disk and painted into a white 200 x 200 picture; the
// pixels are checked at spots well inside or well outside each shape.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "metafile/metafile.h"
#include "metafile_qt/metafile_canvas.h"
#include "support/metafile_builder.h"
#include "support/scratch_dir.h"
#include "vcl/base/sysutils.h"
#include "vcl/graphics/metafile.h"
#include "vcl/graphics/picture.h"

namespace metafile_qt_test {
namespace {

using Bytes = std::vector<std::uint8_t>;
using metafile_test::Box;
using metafile_test::EmfBuilder;
using metafile_test::PackedDib24;
using metafile_test::Rgb;
using metafile_test::WmfBuilder;
using testing_support::ScratchDir;

constexpr int kSide = 200;
constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kRed = 0xFF0000;
constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kBlue = 0x0000FF;
constexpr QRgb kYellow = 0xFFFF00;

constexpr std::uint32_t kRedRef = Rgb(255, 0, 0);
constexpr std::uint32_t kGreenRef = Rgb(0, 255, 0);
constexpr std::uint32_t kBlueRef = Rgb(0, 0, 255);

constexpr int kNullPen = 5;
constexpr int kTransparent = 1;
constexpr int kOpaque = 2;
constexpr int kAlternate = 1;
constexpr int kWinding = 2;

// Both kinds of file cover 100 x 100 logical units, which the 200 x 200
// picture doubles: a placeable box of 100 units, and an enhanced frame of one
// inch on a reference device of 100 pixels per inch.
constexpr Box kPictureBox{0, 0, 100, 100};

EmfBuilder::Header InchSquare() {
  EmfBuilder::Header header;
  header.bounds = {0, 0, 99, 99};
  header.frame = {0, 0, 2540, 2540};
  header.device = {1000, 1000};
  header.millimeters = {254, 254};
  return header;
}

void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The file loaded as the picture view loads it, drawn over white.
QImage Render(const Bytes& file, const std::string& name) {
  ScratchDir dir;
  WriteBytes(dir / name, file);
  vcl::TMetafile metafile;
  metafile.LoadFromFile((dir / name).string());
  QImage image(kSide, kSide, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    metafile.Draw(painter, QRect(0, 0, kSide, kSide));
  }
  return image;
}

QImage Render(const WmfBuilder& file) {
  return Render(file.Placeable(kPictureBox, 96), "picture.wmf");
}
QImage Render(const EmfBuilder& file) { return Render(file.Bytes(InchSquare()), "picture.emf"); }

std::string Hex(QRgb rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", rgb & 0xFFFFFF);
  return text;
}

QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

struct Spot {
  int x;
  int y;
  QRgb color;
};

struct RenderCase {
  const char* name;
  std::function<QImage()> render;
  std::vector<Spot> spots;
};

void ExpectSpots(const std::vector<RenderCase>& cases) {
  for (const RenderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage image = c.render();
    for (const Spot& spot : c.spots) {
      EXPECT_EQ(Hex(At(image, spot.x, spot.y)), Hex(spot.color))
          << "at " << spot.x << "," << spot.y;
    }
  }
}

std::function<QImage()> Wmf(std::function<void(WmfBuilder&)> build) {
  return [build] {
    WmfBuilder b;
    build(b);
    return Render(b);
  };
}

std::function<QImage()> Emf(std::function<void(EmfBuilder&)> build) {
  return [build] {
    EmfBuilder b;
    build(b);
    return Render(b);
  };
}

// Objects 0 and 1: no outline, and a solid fill of `color`.
void NoPenSolidBrush(WmfBuilder& b, std::uint32_t color) {
  b.CreatePenIndirect(kNullPen, 0, 0)
      .SelectObject(0)
      .CreateBrushIndirect(0, color, 0)
      .SelectObject(1);
}

// Red, green over blue, yellow.
Bytes FourColours() { return PackedDib24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00}); }

TEST(MetafileRender, LinesAndPolylinesInThePensColourAndWidth) {
  ExpectSpots({
      {"line and polyline",
       Wmf([](WmfBuilder& b) {
         b.CreatePenIndirect(0, 4, kRedRef).SelectObject(0).MoveTo(10, 50).LineTo(90, 50);
         b.CreatePenIndirect(0, 4, kBlueRef)
             .SelectObject(1)
             .Polyline({{50, 10}, {50, 40}, {80, 40}});
       }),
       // A red band 8 pixels high at y = 100; a blue one 8 wide down x = 100,
       // then along y = 80.
       {{60, 100, kRed},
        {150, 100, kRed},
        {60, 97, kRed},
        {60, 103, kRed},
        {60, 90, kWhite},
        {60, 110, kWhite},
        {190, 100, kWhite},
        {100, 30, kBlue},
        {130, 80, kBlue},
        {90, 30, kWhite},
        {110, 30, kWhite},
        {100, 12, kWhite},
        {130, 70, kWhite}}},
  });
}

// The background modes, and what each leaves in the gaps of dashes and
// hatches when the background colour is green.
struct BackgroundCase {
  const char* name;
  int mode;
  QRgb gaps;
};
constexpr BackgroundCase kBackgrounds[] = {{"transparent", kTransparent, kWhite},
                                           {"opaque", kOpaque, kGreen}};

QImage RenderOverBackground(const BackgroundCase& background,
                            const std::function<void(WmfBuilder&)>& draw) {
  WmfBuilder b;
  b.SetBkMode(background.mode).SetBkColor(kGreenRef);
  draw(b);
  return Render(b);
}

TEST(MetafileRender, DashedLinesLeaveTheirGapsToTheBackground) {
  for (const BackgroundCase& c : kBackgrounds) {
    SCOPED_TRACE(c.name);
    const QImage image = RenderOverBackground(c, [](WmfBuilder& b) {
      b.CreatePenIndirect(1, 0, kRedRef).SelectObject(0).MoveTo(10, 75).LineTo(90, 75);
    });
    // The one-pixel line lies on row 150 or, by the rasterizer's rounding,
    // a neighbour.
    int bestRow = 149;
    int bestCount = -1;
    for (int y = 149; y <= 151; ++y) {
      int count = 0;
      for (int x = 30; x < 170; ++x) count += At(image, x, y) == kRed ? 1 : 0;
      if (count > bestCount) {
        bestCount = count;
        bestRow = y;
      }
    }
    int dashes = 0;
    int gaps = 0;
    for (int x = 30; x < 170; ++x) {
      const QRgb pixel = At(image, x, bestRow);
      dashes += pixel == kRed ? 1 : 0;
      gaps += pixel == c.gaps ? 1 : 0;
    }
    EXPECT_GT(dashes, 20);
    EXPECT_GT(gaps, 20);
    EXPECT_EQ(dashes + gaps, 140) << "other colours along the line";
    EXPECT_EQ(Hex(At(image, 100, bestRow - 3)), Hex(kWhite));
  }
}

TEST(MetafileRender, PolygonsFillByTheirFillMode) {
  // Two squares, one inside the other, both drawn the same way round: the
  // inner one is a hole only when alternate filling counts crossings.
  const auto nested = [](int mode) {
    return Wmf([mode](WmfBuilder& b) {
      NoPenSolidBrush(b, kRedRef);
      b.SetPolyFillMode(mode).PolyPolygon(
          {{{10, 10}, {90, 10}, {90, 90}, {10, 90}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}});
    });
  };
  ExpectSpots({
      {"alternate",
       nested(kAlternate),
       {{40, 40, kRed}, {160, 160, kRed}, {100, 100, kWhite}, {10, 10, kWhite}}},
      {"winding",
       nested(kWinding),
       {{40, 40, kRed}, {160, 160, kRed}, {100, 100, kRed}, {10, 10, kWhite}}},
  });
}

TEST(MetafileRender, FiguresFillInsideTheirOutline) {
  const auto redFill = [](std::function<void(WmfBuilder&)> draw) {
    return Wmf([draw](WmfBuilder& b) {
      NoPenSolidBrush(b, kRedRef);
      draw(b);
    });
  };
  ExpectSpots({
      {"rectangle with an outline",
       Wmf([](WmfBuilder& b) {
         b.CreatePenIndirect(0, 4, kBlueRef)
             .SelectObject(0)
             .CreateBrushIndirect(0, kRedRef, 0)
             .SelectObject(1);
         b.Rectangle({20, 20, 80, 80});
       }),
       {{100, 100, kRed},
        {50, 100, kRed},
        {40, 100, kBlue},
        {100, 40, kBlue},
        {160, 100, kBlue},
        {30, 100, kWhite},
        {100, 170, kWhite},
        {10, 10, kWhite}}},
      // Corners of radius 40 pixels: the box's own corner stays white.
      {"round rectangle",
       redFill([](WmfBuilder& b) {
         b.RoundRect({10, 10, 90, 90}, 40, 40);
       }),
       {{22, 22, kWhite},
        {178, 178, kWhite},
        {100, 22, kRed},
        {22, 100, kRed},
        {35, 35, kRed},
        {100, 100, kRed}}},
      // A circle of radius 80 about the centre.
      {"ellipse",
       redFill([](WmfBuilder& b) {
         b.Ellipse({10, 10, 90, 90});
       }),
       {{100, 100, kRed},
        {100, 25, kRed},
        {175, 100, kRed},
        {100, 15, kWhite},
        {30, 30, kWhite},
        {170, 170, kWhite}}},
      // The quarter from the right end to the top, counter-clockwise.
      {"pie",
       redFill([](WmfBuilder& b) {
         b.Pie({0, 0, 100, 100}, {100, 50}, {50, 0});
       }),
       {{150, 50, kRed},
        {105, 95, kRed},
        {190, 90, kRed},
        {120, 80, kRed},
        {50, 50, kWhite},
        {150, 150, kWhite},
        {50, 150, kWhite}}},
      {"chord",
       redFill([](WmfBuilder& b) {
         b.Chord({0, 0, 100, 100}, {100, 50}, {50, 0});
       }),
       {{170, 30, kRed}, {180, 50, kRed}, {120, 80, kWhite}, {105, 95, kWhite}, {50, 50, kWhite}}},
      {"arc",
       Wmf([](WmfBuilder& b) {
         b.CreatePenIndirect(0, 6, kRedRef)
             .SelectObject(0)
             .Arc({0, 0, 100, 100}, {100, 50}, {50, 0});
       }),
       {{170, 29, kRed},
        {199, 95, kRed},
        {105, 2, kRed},
        {150, 50, kWhite},
        {170, 170, kWhite},
        {30, 30, kWhite}}},
  });
}

TEST(MetafileRender, EmbeddedBitmapsKeepTheirExactColours) {
  const Box whole{0, 0, 100, 100};
  const Box all{0, 0, 2, 2};
  const std::vector<Spot> quarters{
      {50, 50, kRed}, {150, 50, kGreen}, {50, 150, kBlue}, {150, 150, kYellow}};
  constexpr std::uint32_t kNotSourceCopy = 0x00330008;
  ExpectSpots({
      {"stretched bitmap", Wmf([&](WmfBuilder& b) { b.StretchDib(whole, all, FourColours()); }),
       quarters},
      {"stretch blit", Wmf([&](WmfBuilder& b) { b.DibStretchBlt(whole, all, FourColours()); }),
       quarters},
      {"enhanced stretched bits",
       Emf([&](EmfBuilder& b) { b.StretchDiBits(whole, all, FourColours()); }), quarters},
      // A bottom-up bitmap given as device-independent bits counts its source
      // rows from the bottom; one selected for a blit counts them from the top.
      {"one pixel of the bits",
       Wmf([&](WmfBuilder& b) {
         b.StretchDib(whole, {1, 0, 2, 1}, FourColours());
       }),
       {{50, 50, kYellow}, {150, 150, kYellow}}},
      {"one pixel of the bitmap",
       Wmf([&](WmfBuilder& b) {
         b.DibStretchBlt(whole, {1, 0, 2, 1}, FourColours());
       }),
       {{50, 50, kGreen}, {150, 150, kGreen}}},
      {"one pixel of the enhanced bits",
       Emf([&](EmfBuilder& b) {
         b.StretchDiBits(whole, {0, 0, 1, 1}, FourColours());
       }),
       {{50, 50, kBlue}, {150, 150, kBlue}}},
      {"inverted copy",
       Wmf([&](WmfBuilder& b) { b.StretchDib(whole, all, FourColours(), kNotSourceCopy); }),
       {{50, 50, 0x00FFFF}, {150, 50, 0xFF00FF}, {50, 150, 0xFFFF00}, {150, 150, 0x0000FF}}},
      {"placed in a corner",
       Wmf([&](WmfBuilder& b) {
         b.StretchDib({50, 50, 100, 100}, all, FourColours());
       }),
       {{50, 50, kWhite},
        {125, 125, kRed},
        {175, 125, kGreen},
        {125, 175, kBlue},
        {175, 175, kYellow}}},
  });
}

// The old-style bitmaps of bitmap16-blits.wmf (tests/data/metafiles), whose
// one-bit ones LibreOffice does not show as written: a 32 x 32 mark, black
// where its rows (top first) say, blitted at (16, 16) two pixels a bit and
// stretched at (96, 16) three pixels wide and four high a bit.
TEST(MetafileRender, OldStyleOneBitBitmapsShowTheirRowsTopFirst) {
  vcl::TMetafile metafile;
  metafile.LoadFromFile(std::string(BMPCONV_TESTDATA_DIR) + "/metafiles/bitmap16-blits.wmf");
  QImage image(288, 192, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    metafile.Draw(painter, image.rect());
  }
  constexpr QRgb kBlack = 0x000000;
  // Bits (column, row) of the mark: the top band of rows 0-7 over columns
  // 0-15, the left bar, the dot of rows 20-23 at columns 24-31 and the
  // bottom band of rows 28-31; white between.
  const struct {
    int column;
    int row;
    QRgb color;
  } bits[] = {{2, 2, kBlack},   {20, 2, kWhite},  {4, 16, kBlack},  {12, 17, kWhite},
              {28, 21, kBlack}, {28, 25, kWhite}, {20, 29, kBlack}, {28, 14, kWhite}};
  for (const auto& bit : bits) {
    SCOPED_TRACE(std::to_string(bit.column) + "," + std::to_string(bit.row));
    EXPECT_EQ(Hex(At(image, 16 + 2 * bit.column + 1, 16 + 2 * bit.row + 1)), Hex(bit.color));
    EXPECT_EQ(Hex(At(image, 96 + 3 * bit.column + 1, 16 + 4 * bit.row + 2)), Hex(bit.color));
  }
}

TEST(MetafileRender, PatternBrushesTileFromThePictureOrigin) {
  const std::vector<Spot> tiles{{100, 100, kRed},    {101, 100, kGreen}, {100, 101, kBlue},
                                {101, 101, kYellow}, {151, 51, kYellow}, {10, 10, kWhite}};
  ExpectSpots({
      {"pattern brush", Wmf([](WmfBuilder& b) {
         b.CreatePenIndirect(kNullPen, 0, 0)
             .SelectObject(0)
             .DibCreatePatternBrush(FourColours())
             .SelectObject(1);
         b.Rectangle({10, 10, 90, 90});
       }),
       tiles},
      {"enhanced pattern brush", Emf([](EmfBuilder& b) {
         b.SelectObject(0x80000008).CreateDibPatternBrushPt(1, FourColours()).SelectObject(1);
         b.Rectangle({10, 10, 90, 90});
       }),
       tiles},
  });
}

TEST(MetafileRender, HatchedBrushesLeaveTheGapsToTheBackground) {
  for (const BackgroundCase& c : kBackgrounds) {
    SCOPED_TRACE(c.name);
    const QImage image = RenderOverBackground(c, [](WmfBuilder& b) {
      b.CreatePenIndirect(kNullPen, 0, 0)
          .SelectObject(0)
          .CreateBrushIndirect(2, kBlueRef, 4)
          .SelectObject(1);
      b.Rectangle({10, 10, 90, 90});
    });
    int lines = 0;
    int gaps = 0;
    for (int y = 40; y < 160; ++y) {
      for (int x = 40; x < 160; ++x) {
        const QRgb pixel = At(image, x, y);
        lines += pixel == kBlue ? 1 : 0;
        gaps += pixel == c.gaps ? 1 : 0;
      }
    }
    EXPECT_GT(lines, 0);
    EXPECT_GT(gaps, lines);
    EXPECT_EQ(lines + gaps, 120 * 120) << "other colours inside the hatched square";
    EXPECT_EQ(Hex(At(image, 5, 5)), Hex(kWhite));
    EXPECT_EQ(Hex(At(image, 195, 100)), Hex(kWhite));
  }
}

TEST(MetafileRender, ClipRectanglesIntersectExcludeAndComeBackWithRestoreDc) {
  WmfBuilder b;
  NoPenSolidBrush(b, kRedRef);
  b.CreateBrushIndirect(0, kBlueRef, 0);
  // Red through the middle square only; then, with that clip undone, blue
  // over the top half except a hole in the middle.
  b.SaveDC().IntersectClipRect({20, 20, 80, 80}).Rectangle({0, 0, 100, 100}).RestoreDC(-1);
  b.ExcludeClipRect({40, 40, 60, 60}).SelectObject(2).Rectangle({0, 0, 100, 50});
  ExpectSpots({{"clip",
                [&] { return Render(b); },
                {{10, 150, kWhite},
                 {170, 150, kWhite},
                 {100, 150, kRed},
                 {10, 10, kBlue},
                 {60, 60, kBlue},
                 {190, 90, kBlue},
                 {100, 90, kRed},
                 {90, 110, kRed}}}});
}

TEST(MetafileRender, EnhancedPathsFillAndStroke) {
  const auto triangle = [](std::function<void(EmfBuilder&)> use) {
    return Emf([use](EmfBuilder& b) {
      b.CreatePen(1, 0, 4, kBlueRef)
          .SelectObject(1)
          .CreateBrushIndirect(2, 0, kRedRef, 0)
          .SelectObject(2);
      b.BeginPath().MoveToEx(10, 10).LineTo(90, 10).LineTo(50, 90).CloseFigure().EndPath();
      use(b);
    });
  };
  ExpectSpots({
      {"filled",
       triangle([](EmfBuilder& b) { b.FillPath(); }),
       {{100, 60, kRed},
        {100, 24, kRed},
        {30, 150, kWhite},
        {170, 150, kWhite},
        {100, 10, kWhite}}},
      {"stroked and filled",
       triangle([](EmfBuilder& b) { b.StrokeAndFillPath(); }),
       {{100, 60, kRed}, {100, 20, kBlue}, {100, 14, kWhite}, {30, 150, kWhite}}},
      {"stroked",
       triangle([](EmfBuilder& b) { b.StrokePath(); }),
       {{100, 60, kWhite}, {100, 20, kBlue}}},
  });
}

struct TextCase {
  const char* name;
  std::function<QImage()> render;  // red text over a transparent background
  QRect inside;                    // where the text's pixels may be
  QRgb ground = kWhite;            // around the letters there
};

std::function<QImage()> WmfText(std::function<void(WmfBuilder&)> draw) {
  return Wmf([draw](WmfBuilder& b) {
    b.SetBkMode(kTransparent).SetTextColor(kRedRef);
    draw(b);
  });
}

TEST(MetafileRender, TextLandsInItsBoxInTheTextColour) {
  const std::vector<TextCase> cases = {
      // 80-pixel letters from (20, 20), hanging down from the top.
      {"along the baseline", WmfText([](WmfBuilder& b) {
         b.CreateFontIndirect(-40, 700, false, "Liberation Sans")
             .SelectObject(0)
             .TextOut({10, 10}, "HH");
       }),
       QRect(QPoint(15, 15), QPoint(150, 115))},
      // Turned a quarter counter-clockwise about (20, 180): the letters run
      // upwards and hang to the right.
      {"turned a quarter", WmfText([](WmfBuilder& b) {
         b.CreateFontIndirect(-20, 700, false, "Liberation Sans", 900)
             .SelectObject(0)
             .TextOut({10, 90}, "HHH");
       }),
       QRect(QPoint(15, 60), QPoint(75, 185))},
      // The same letters narrowed by a character width of their own (10
      // pixels, about a quarter of the face's) stay well left of x = 60.
      {"narrowed by the font's width", WmfText([](WmfBuilder& b) {
         constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
         b.Words(kCreateFontIndirect, {-40, 5, 0, 0, 700, 0, 0, 0, 0})
             .SelectObject(0)
             .TextOut({10, 10}, "HH");
       }),
       QRect(QPoint(15, 15), QPoint(60, 115))},
      // Letters far larger than the box they are clipped to, on a green
      // ground filling the box.
      {"in an opaque clipped box", WmfText([](WmfBuilder& b) {
         b.CreateFontIndirect(-40, 700, false, "Liberation Sans")
             .SelectObject(0)
             .SetBkColor(kGreenRef);
         b.ExtTextOut({10, 10}, 2 | 4, {10, 10, 50, 30}, "HHHH");
       }),
       QRect(QPoint(20, 20), QPoint(99, 59)), kGreen},
      // An enhanced text record may leave its rectangle out: the spacing's
      // offset then follows the options, and the record is shorter.
      {"enhanced, without a rectangle", Emf([](EmfBuilder& b) {
         constexpr std::int32_t kEmfExtTextOutW = 84;
         constexpr std::int32_t kNoRectangle = 0x100;
         constexpr std::int32_t kTwoH = 'H' | 'H' << 16;
         b.SetBkMode(kTransparent).SetTextColor(kRedRef);
         b.ExtCreateFontIndirectW(1, -40, 700, false, u"Liberation Sans").SelectObject(1);
         b.Ints(kEmfExtTextOutW,
                {0, 0, 0, 0, 1, 0, 0, 10, 10, 2, 60, kNoRectangle, 64, kTwoH, 29, 29});
       }),
       QRect(QPoint(15, 15), QPoint(150, 115))},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QImage image = c.render();
    int inked = 0;
    int ground = 0;
    int stray = 0;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const QRgb pixel = At(image, x, y);
        if (c.inside.contains(x, y)) {
          inked += pixel == kRed ? 1 : 0;
          ground += pixel == c.ground ? 1 : 0;
        } else {
          stray += pixel == kWhite ? 0 : 1;
        }
      }
    }
    EXPECT_GT(inked, 100);
    EXPECT_GT(ground, 100);
    EXPECT_EQ(stray, 0);
  }
}

// Each text run has the background mode in force for it, whatever mode the
// figure before it was drawn in.
TEST(MetafileRender, TextInTransparentModeAfterAnOpaqueFigureHasNoBox) {
  const QImage image = Wmf([](WmfBuilder& b) {
    NoPenSolidBrush(b, kBlueRef);
    b.SetBkColor(kGreenRef).Rectangle({0, 0, 100, 100});
    b.CreateFontIndirect(-40, 700, false, "Liberation Sans").SelectObject(2);
    b.SetBkMode(kTransparent).SetTextColor(kRedRef).TextOut({10, 10}, "HH");
  })();
  // The letters' cell runs from y = 20 down past the baseline near y = 92;
  // capitals leave its top and its bottom bare.
  EXPECT_EQ(Hex(At(image, 40, 24)), Hex(kBlue));
  EXPECT_EQ(Hex(At(image, 40, 104)), Hex(kBlue));
  int inked = 0;
  for (int y = 20; y < 110; ++y) {
    for (int x = 20; x < 150; ++x) inked += At(image, x, y) == kRed ? 1 : 0;
  }
  EXPECT_GT(inked, 100);
}

// How loading `path` into `picture` fails: the error's class and message;
// empty when it loads.
std::string LoadFailure(vcl::TPicture& picture, const std::string& path) {
  try {
    picture.LoadFromFile(path);
  } catch (const vcl::EReadError& error) {
    return "EReadError: " + error.Message();
  } catch (const vcl::EInvalidGraphic& error) {
    return "EInvalidGraphic: " + error.Message();
  }
  return "";
}

struct LoadCase {
  const char* file;
  std::function<Bytes()> bytes;
  const char* failure;
  int width;
  int height;
};

constexpr const char* kLoads = "";
constexpr const char* kCutShort = "EReadError: Stream read error";
constexpr const char* kNotAMetafile = "EInvalidGraphic: Metafile is not valid";

TEST(MetafileRender, PicturesLoadEitherKindUnderEitherExtensionAndSayWhyNot) {
  const auto placeable = [] {
    WmfBuilder b;
    b.Rectangle({10, 10, 90, 90});
    return b.Placeable(kPictureBox, 96);
  };
  const auto enhanced = [] {
    EmfBuilder b;
    b.Rectangle({10, 10, 90, 90});
    return b.Bytes(InchSquare());
  };
  const auto cut = [](Bytes bytes, std::size_t less) {
    bytes.resize(bytes.size() - less);
    return bytes;
  };
  const std::vector<LoadCase> cases = {
      {"drawing.wmf", placeable, kLoads, 100, 100},
      {"drawing.emf", enhanced, kLoads, 96, 96},
      {"enhanced.WMF", enhanced, kLoads, 96, 96},
      {"placeable.Emf", placeable, kLoads, 100, 100},
      {"standard.wmf",
       [] {
         WmfBuilder b;
         b.SetWindowExt(300, 150).Rectangle({0, 0, 300, 150});
         return b.Standard();
       },
       kLoads, 300, 150},
      {"cut.wmf", [&] { return cut(placeable(), 8); }, kCutShort, 0, 0},
      {"cut.emf", [&] { return cut(enhanced(), 8); }, kCutShort, 0, 0},
      {"header.emf", [&] { return cut(enhanced(), enhanced().size() - 50); }, kCutShort, 0, 0},
      {"version.wmf",
       [&] {
         Bytes b = placeable();
         b[22 + 4] = 0x77;
         return b;
       },
       kNotAMetafile, 0, 0},
      {"signature.emf",
       [&] {
         Bytes b = enhanced();
         b[41] = 'X';
         return b;
       },
       kNotAMetafile, 0, 0},
      {"empty.emf", [] { return Bytes{}; }, kNotAMetafile, 0, 0},
      {"nothing.wmf", [] { return WmfBuilder().Standard(); }, kNotAMetafile, 0, 0},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.file);
    ScratchDir dir;
    WriteBytes(dir / c.file, c.bytes());
    vcl::TPicture picture;
    EXPECT_EQ(LoadFailure(picture, (dir / c.file).string()), c.failure);
    EXPECT_EQ(picture.Width(), c.width);
    EXPECT_EQ(picture.Height(), c.height);
  }
}

// Passes every call on to the canvas it wraps, counting the figures.
class CountingCanvas : public metafile::Canvas {
 public:
  explicit CountingCanvas(metafile::Canvas& inner) : inner_(inner) {}

  void DrawPath(const metafile::Path& path, const metafile::Pen* pen, const metafile::Brush* brush,
                metafile::FillRule rule, const metafile::Background& background) override {
    ++figures;
    inner_.DrawPath(path, pen, brush, rule, background);
  }
  double DrawText(const metafile::TextRun& run) override { return inner_.DrawText(run); }
  void DrawImage(const metafile::ImageBlit& blit) override { inner_.DrawImage(blit); }
  void Save() override { inner_.Save(); }
  void Restore() override { inner_.Restore(); }
  void Clip(const metafile::Path& area, metafile::ClipMode mode) override {
    inner_.Clip(area, mode);
  }
  void ResetClip() override { inner_.ResetClip(); }
  bool Exhausted() const override { return inner_.Exhausted(); }

  std::size_t figures = 0;

 private:
  metafile::Canvas& inner_;
};

// The view paints a metafile over its own background colour, which the
// painter carries: raster operations combine with that colour, as they
// would on the screen. The played picture is kept for the next paint until
// the place's size or the background changes.
TEST(MetafileRender, PlaysOverThePaintersBackgroundAndKeepsThePictureForItsSizeAndBackground) {
  constexpr std::uint32_t kSourceAnd = 0x008800C6;
  WmfBuilder b;
  NoPenSolidBrush(b, kRedRef);
  b.Rectangle({0, 0, 50, 100});
  b.StretchDib({50, 0, 100, 100}, {0, 0, 1, 1}, PackedDib24(1, 1, {0x00FFFF}), kSourceAnd);
  ScratchDir dir;
  WriteBytes(dir / "and.wmf", b.Placeable(kPictureBox, 96));
  vcl::TMetafile metafile;
  metafile.LoadFromFile((dir / "and.wmf").string());
  const auto paint = [&](QColor ground, int side) {
    QImage image(kSide, kSide, QImage::Format_RGB32);
    image.fill(ground);
    QPainter painter(&image);
    painter.setBackground(ground);
    metafile.Draw(painter, QRect(0, 0, side, side));
    return image;
  };
  const struct {
    const char* name;
    QColor ground;
    int side;
    std::vector<Spot> spots;
  } paints[] = {
      {"over green", Qt::green, kSide, {{50, 100, kRed}, {150, 100, kGreen}}},
      {"over green again", Qt::green, kSide, {{50, 100, kRed}, {150, 100, kGreen}}},
      {"over blue", Qt::blue, kSide, {{50, 100, kRed}, {150, 100, kBlue}}},
      {"over blue, smaller",
       Qt::blue,
       kSide / 2,
       {{25, 50, kRed}, {75, 50, kBlue}, {150, 150, kBlue}}},
  };
  for (const auto& p : paints) {
    SCOPED_TRACE(p.name);
    const QImage image = paint(p.ground, p.side);
    for (const Spot& spot : p.spots) {
      EXPECT_EQ(Hex(At(image, spot.x, spot.y)), Hex(spot.color))
          << "at " << spot.x << "," << spot.y;
    }
  }
}

// A font widened a hundredfold, turned a little, in a picture whose box is
// upside down and far taller than wide: its glyphs come out thousands of
// pixels wide, which Qt must draw as outlines rather than glyph images.
// The rows that a line drawn through "IIII" fills: nearly all of them dark
// from the first stem to the last, which only a line across the gaps is.
std::vector<int> LineRows(const QImage& image) {
  int left = image.width();
  int right = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
  }
  std::vector<int> rows;
  for (int y = 0; y < image.height() && left < right; ++y) {
    int dark = 0;
    for (int x = left; x <= right; ++x) dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    if (dark >= (right - left + 1) * 9 / 10) rows.push_back(y);
  }
  return rows;
}

// Text too large for Qt to draw is drawn glyph by glyph; its underline and
// strike-out still run whole across it, where and as thick as Qt draws them.
TEST(MetafileRender, LargeTextIsUnderlinedAndStruckOutAsQtDrawsIt) {
  constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
  constexpr std::int16_t kUnderline = 1 << 8;  // the byte after italic's
  constexpr std::int16_t kStrikeOut = 1;
  WmfBuilder b;
  // 80 pixels high from (20, 20), hanging from its top, in the face that a
  // font without a name gets.
  b.Words(kCreateFontIndirect, {-40, 0, 0, 0, 400, kUnderline, kStrikeOut, 0, 0}).SelectObject(0);
  b.SetBkMode(kTransparent).TextOut({10, 10}, "IIII");
  const std::vector<int> shown = LineRows(Render(b));

  QImage reference(kSide, kSide, QImage::Format_RGB32);
  reference.fill(Qt::white);
  {
    QPainter painter(&reference);
    QFont font("Liberation Sans");
    font.setPixelSize(80);
    font.setUnderline(true);
    font.setStrikeOut(true);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(20, 20 + QFontMetricsF(font).ascent()), "IIII");
  }
  const std::vector<int> expected = LineRows(reference);
  ASSERT_FALSE(expected.empty());
  // Two lines, each a run of rows; the shown ones may differ by a row at
  // either edge where they are smoothed.
  const auto lines = [](const std::vector<int>& rows) {
    std::vector<std::pair<int, int>> runs;
    for (const int y : rows) {
      if (runs.empty() || y != runs.back().second + 1) runs.push_back({y, y});
      runs.back().second = y;
    }
    return runs;
  };
  const auto shownLines = lines(shown);
  const auto expectedLines = lines(expected);
  ASSERT_EQ(shownLines.size(), 2u);
  ASSERT_EQ(expectedLines.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "strike-out" : "underline");
    EXPECT_NEAR(shownLines[i].first, expectedLines[i].first, 1);
    EXPECT_NEAR(shownLines[i].second, expectedLines[i].second, 1);
  }
}

TEST(MetafileRender, HugelyWidenedTextIsDrawn) {
  constexpr std::uint16_t kCreateFontIndirect = 0x02FB;
  constexpr std::int16_t kItalic = 1;
  WmfBuilder b;
  b.Words(kCreateFontIndirect, {24594, 15871, -257, -257, 700, kItalic, 0, 0, 0}).SelectObject(0);
  b.SetBkMode(kTransparent).TextOut({-780, 31000}, "Text");
  const metafile::Metafile file = metafile::Metafile::Parse(b.Placeable({0, 31232, 100, 100}, 96));
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    metafile_qt::MetafileCanvas canvas(painter, QRectF(image.rect()));
    file.Play(canvas, {0, 0, 64, 48});
  }
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) inked += At(image, x, y) == 0 ? 1 : 0;
  }
  EXPECT_GT(inked, 0);
}

TEST(MetafileRender, AFloodOfWholePictureFillsStopsOnceTheWorkBudgetIsSpent) {
  constexpr std::size_t kFills = 200000;
  WmfBuilder b;
  NoPenSolidBrush(b, kRedRef);
  for (std::size_t i = 0; i < kFills; ++i) b.Rectangle(kPictureBox);
  const metafile::Metafile file = metafile::Metafile::Parse(b.Placeable(kPictureBox, 96));
  QImage image(kSide, kSide, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    metafile_qt::MetafileCanvas canvas(painter, QRectF(0, 0, kSide, kSide));
    CountingCanvas counting(canvas);
    file.Play(counting, {0, 0, kSide, kSide});
    EXPECT_TRUE(canvas.Exhausted());
    EXPECT_GT(counting.figures, 0u);
    EXPECT_LT(counting.figures, kFills / 10);
  }
  EXPECT_EQ(Hex(At(image, 100, 100)), Hex(kRed));
  // The picture view's own drawing ends the same way on every paint.
  EXPECT_EQ(Hex(At(Render(b), 100, 100)), Hex(kRed));
}

}  // namespace
}  // namespace metafile_qt_test
