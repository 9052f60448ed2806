// Broken and hostile records of an enhanced metafile.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "broken_records.h"
#include "player_expectations.h"
#include "recording_canvas.h"
#include "support/metafile_builder.h"

namespace metafile_test {
namespace {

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
}  // namespace metafile_test
