// Playing saved states, and a canvas that wants no more drawing.
#include <gtest/gtest.h>

#include <string>

#include "metafile/metafile.h"
#include "player_expectations.h"
#include "recording_canvas.h"
#include "support/metafile_builder.h"

namespace metafile_test {
namespace {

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

}  // namespace
}  // namespace metafile_test
