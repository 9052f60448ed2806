// Playing objects: pens, brushes, stock objects, fill mode and background.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "metafile/canvas.h"
#include "player_expectations.h"
#include "recording_canvas.h"
#include "support/metafile_builder.h"

namespace metafile_test {
namespace {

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

}  // namespace
}  // namespace metafile_test
