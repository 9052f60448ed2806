// Writes small metafiles into the folder given, one per family of records,
// as starting points for the metafile fuzz target: the fuzzer reaches deep
// records far sooner from valid files than from nothing.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/metafile_builder.h"

namespace {

using metafile_test::Box;
using metafile_test::EmfBuilder;
using metafile_test::PackedDib24;
using metafile_test::Pt;
using metafile_test::Rgb;
using metafile_test::WmfBuilder;

// The bytes are built on the first call and then shared, so the returned reference stays valid for
// the whole run.
const std::vector<std::uint8_t>& Dib() {
  static const auto dib = PackedDib24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  return dib;
}

WmfBuilder WmfShapes() {
  WmfBuilder wmf;
  wmf.SetMapMode(8).SetWindowOrg(0, 0).SetWindowExt(100, 100);
  // WMF creation records name no slot: an object takes the lowest free one, so the pen lands in 0
  // and the brush in 1. Adding or reordering creations changes what the SelectObject and
  // DeleteObject numbers mean.
  wmf.CreatePenIndirect(1, 3, Rgb(255, 0, 0)).SelectObject(0);
  wmf.CreateBrushIndirect(2, Rgb(0, 0, 255), 4).SelectObject(1);
  wmf.SetPolyFillMode(2).Polygon({{10, 10}, {90, 10}, {50, 90}});
  wmf.PolyPolygon({{{0, 0}, {20, 0}, {20, 20}}, {{30, 30}, {40, 30}, {40, 40}}});
  wmf.Rectangle({5, 5, 30, 30}).RoundRect({40, 40, 90, 90}, 10, 10).Ellipse({10, 50, 40, 80});
  wmf.Arc({0, 0, 50, 50}, {50, 25}, {25, 0}).Chord({50, 0, 100, 50}, {0, 0}, {100, 100});
  wmf.Pie({0, 50, 50, 100}, {0, 75}, {25, 100}).MoveTo(1, 1).LineTo(99, 99);
  wmf.Polyline({{0, 99}, {50, 50}, {99, 0}}).SetPixel({3, 3}, Rgb(1, 2, 3));
  // Both objects are still selected here, so playback also meets the deletion of the pen and brush
  // in use.
  wmf.DeleteObject(0).DeleteObject(1);
  return wmf;
}

WmfBuilder WmfTextAndBitmaps() {
  WmfBuilder wmf;
  wmf.SetBkMode(2).SetBkColor(Rgb(255, 255, 0)).SetTextColor(Rgb(0, 128, 0)).SetTextAlign(24);
  wmf.CreateFontIndirect(-12, 700, true, "Liberation Sans", 450).SelectObject(0);
  wmf.TextOut({10, 20}, "Text")
      .ExtTextOut({10, 40}, 6, {5, 30, 60, 50}, "Clipped", {6, 6, 6, 6, 6, 6, 6});
  // The two clips leave a 50 x 50 square with a 10 x 10 hole, which the 40 x 40 stretch crosses.
  // RestoreDC then lifts the clip; otherwise the blit at 50, 50 would fall outside it.
  wmf.SaveDC().IntersectClipRect({0, 0, 50, 50}).ExcludeClipRect({10, 10, 20, 20});
  wmf.StretchDib({0, 0, 40, 40}, {0, 0, 2, 2}, Dib()).RestoreDC(-1);
  wmf.DibStretchBlt({50, 50, 90, 90}, {0, 0, 2, 2}, Dib(), 0x008800C6);
  wmf.DibBitBlt({60, 0}, {0, 0, 2, 2}, Dib()).PatBlt({0, 90, 100, 100}, 0x00F00021);
  wmf.DibCreatePatternBrush(Dib()).SelectObject(1).Rectangle({70, 70, 99, 99});
  return wmf;
}

EmfBuilder EmfAll() {
  EmfBuilder emf;
  emf.SetMapMode(8).SetWindowExtEx(1000, 1000).SetViewportExtEx(100, 100);
  emf.SetWorldTransform(1, 0.2f, -0.2f, 1, 5, 5).ModifyWorldTransform(2, 0, 0, 2, 0, 0, 2);
  // EMF creation records carry their own handle, here 1 to 5 across the function, and the matching
  // SelectObject must repeat it.
  emf.CreatePen(1, 2, 20, Rgb(10, 20, 30)).SelectObject(1);
  emf.ExtCreatePen(2, 0x10000, 30, Rgb(200, 0, 0)).SelectObject(2);
  emf.CreateBrushIndirect(3, 0, Rgb(0, 200, 0), 0).SelectObject(3).SelectObject(0x80000004);
  emf.Polygon({{0, 0}, {500, 0}, {250, 500}}, EmfBuilder::Points::Short)
      .Rectangle({10, 10, 300, 300});
  emf.PolyPolyline({{{0, 0}, {100, 100}}, {{200, 0}, {0, 200}}})
      .PolyBezier({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  // EndPath must come before StrokeAndFillPath, which paints a finished path. PolyBezierTo gets
  // three points, not PolyBezier's four, because its curve starts at the current point, 100, 100.
  emf.BeginPath()
      .MoveToEx(100, 100)
      .PolyBezierTo({{200, 100}, {200, 200}, {100, 200}})
      .PolylineTo({{50, 150}});
  emf.CloseFigure().EndPath().StrokeAndFillPath();
  emf.RoundRect({0, 0, 400, 400}, 50, 50)
      .Ellipse({100, 100, 900, 900})
      .Arc({0, 0, 500, 500}, {500, 0}, {0, 500});
  emf.Chord({0, 0, 500, 500}, {0, 0}, {500, 500}).Pie({500, 500, 1000, 1000}, {0, 0}, {1000, 0});
  emf.ExtCreateFontIndirectW(4, -100, 400, false, u"Liberation Serif", 900).SelectObject(4);
  // There is one advance per UTF-16 unit: "Text " has five and the last character is a surrogate
  // pair, so seven advances match seven units.
  emf.SetTextAlign(6).ExtTextOutW({500, 500}, u"Text \U0001F600", 2, {400, 400, 900, 600},
                                  {50, 50, 50, 50, 50, 50, 50});
  emf.SaveDC()
      .IntersectClipRect({0, 0, 500, 500})
      .StretchDiBits({0, 0, 300, 300}, {0, 0, 2, 2}, Dib());
  // The restore has to come first: the saved clip ends at 500, and the next bitmap goes to 600,
  // 600.
  emf.RestoreDC(1)
      .BitBlt({600, 600, 900, 900}, {0, 0}, Dib())
      .BitBlt({0, 900, 1000, 1000}, {0, 0}, {}, 0x00F00021);
  emf.CreateDibPatternBrushPt(5, Dib())
      .SelectObject(5)
      .Rectangle({700, 0, 1000, 300})
      .SetPixelV({1, 1}, 0);
  return emf;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: metafile_seeds FOLDER\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  // The WMF builders run afresh for each entry, so the same records appear once behind a placeable
  // header and once with the standard header alone.
  const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds{
      {"shapes_placeable.wmf", WmfShapes().Placeable({0, 0, 100, 100})},
      {"shapes_standard.wmf", WmfShapes().Standard()},
      {"text_bitmaps.wmf", WmfTextAndBitmaps().Placeable({0, 0, 100, 100}, 96)},
      {"text_bitmaps_measured.wmf", WmfTextAndBitmaps().Standard()},
      {"everything.emf", EmfAll().Bytes()},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream in a failed state, so this test covers it too. Seeds
    // written earlier stay in the folder.
    if (!out) {
      std::cerr << "metafile_seeds: cannot write " << (folder / name) << "\n";
      return 1;
    }
  }
  return 0;
}
