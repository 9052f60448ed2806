// Broken and hostile records of a Windows metafile.
#include <gtest/gtest.h>

#include <vector>

#include "broken_records.h"
#include "player_expectations.h"
#include "recording_canvas.h"
#include "support/metafile_builder.h"

namespace metafile_test {
namespace {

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

}  // namespace
}  // namespace metafile_test
