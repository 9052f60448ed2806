/*
 * Checks the steps that lay out text for a memo: bytes are decoded into units, units get widths,
 * lines are broken into screen lines by those widths, and large scroll ranges are scaled to what a
 * scroll bar can hold. Widths come from small functions instead of a font, so the breaks can be
 * counted by hand. A wrap index reads the string list it was built on, and needs Rebuild before it
 * is asked for positions and Extend or Rebuild after lines are added. Offsets are in bytes, not
 * characters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/text/memo_advances.h"
#include "vcl/text/memo_scroll_scale.h"
#include "vcl/text/memo_text_units.h"
#include "vcl/text/memo_wrap_index.h"
#include "vcl/text/strings.h"

namespace vcl_test {
namespace {

using vcl::Fixed;
using vcl::kFixedPerPixel;
using vcl::kReplacementCharacter;

struct UnitCase {
  std::string bytes;
  std::uint32_t length;
  char32_t codePoint;
};

// A malformed sequence uses up only its first byte, so decoding goes on with the very next one:
// "\xE2\x82" gives two units of one byte. A well-formed control character is replaced too, but
// keeps its real length, as the two-byte C1 case shows.
TEST(DisplayUnitTest, DecodesWellFormedUtf8AndReplacesEverythingElse) {
  // The zero byte needs the count constructor, because a string made from the literal would end
  // before it.
  const std::vector<UnitCase> cases = {
      {"A", 1, U'A'},
      {" ", 1, U' '},
      {"\t", 1, kReplacementCharacter},  // control character
      {std::string(1, '\0'), 1, kReplacementCharacter},
      {"\x7F", 1, kReplacementCharacter},
      {"\xC3\xA9", 2, U'\u00E9'},
      {"\xE2\x82\xAC", 3, U'\u20AC'},
      {"\xF0\x9F\x98\x80", 4, U'\U0001F600'},
      {"\xC2\x85", 2, kReplacementCharacter},  // C1 control
      {"\xC3", 1, kReplacementCharacter},      // cut short at the end
      {"\xE2\x82", 1, kReplacementCharacter},
      {"\xC3(", 1, kReplacementCharacter},             // continuation missing
      {"\xC0\xAF", 1, kReplacementCharacter},          // overlong
      {"\xE0\x80\xAF", 1, kReplacementCharacter},      // overlong
      {"\xED\xA0\x80", 1, kReplacementCharacter},      // surrogate
      {"\xF4\x90\x80\x80", 1, kReplacementCharacter},  // past U+10FFFF
      {"\x80", 1, kReplacementCharacter},              // lone continuation
      {"\xFF", 1, kReplacementCharacter},
  };
  for (const UnitCase& c : cases) {
    const vcl::DisplayUnit unit = vcl::DecodeDisplayUnit(c.bytes, 0);
    EXPECT_EQ(unit.length, c.length) << testing::PrintToString(c.bytes);
    EXPECT_EQ(unit.codePoint, c.codePoint) << testing::PrintToString(c.bytes);
  }
}

// Stepping back must land where forward decoding would have started a unit. In "\xC3\xA9\xA9" the
// first two bytes form a whole character, so the last byte stands alone and the step from 3 goes
// to 2, not to 0.
TEST(DisplayUnitTest, StepsBackOverWholeUnits) {
  struct Case {
    std::string bytes;
    std::size_t from;
    std::size_t expected;
  };
  const std::vector<Case> cases = {
      {"ab", 2, 1},
      {"a\xC3\xA9", 3, 1},
      {"\xF0\x9F\x98\x80", 4, 0},
      {"\xE2\x82\xAC\xE2\x82\xAC", 6, 3},
      {"a\x80\x80", 3, 2},     // stray continuation bytes are units of their own
      {"\xC3\xA9\xA9", 3, 2},  // one continuation too many
      {"\xE2\x82", 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::PreviousUnitStart(c.bytes, c.from), c.expected)
        << testing::PrintToString(c.bytes);
  }
}

// Every character one pixel wide except where a test says otherwise.
vcl::GlyphAdvances OnePixelEach() {
  return vcl::GlyphAdvances([](char32_t) { return kFixedPerPixel; });
}

// Collects the byte offsets at which the screen lines of one source line begin, by walking through
// all screen lines of the index.
std::vector<std::size_t> ScreenLineStarts(const vcl::WrapIndex& index, int line) {
  std::vector<std::size_t> starts;
  for (std::int64_t v = 0; v < index.VisualCount(); ++v) {
    const vcl::VisualLine visual = index.Visual(v);
    if (visual.line == line) starts.push_back(visual.begin);
  }
  return starts;
}

struct WrapCase {
  const char* what;
  std::string line;
  Fixed width;
  std::vector<std::size_t> starts;
};

// Spaces at a break stay on the earlier screen line even when they do not fit. "aaa bbb" fills 7
// pixels, the space at offset 7 hangs over, and the next screen line starts at 8. A word that is
// too wide starts on a fresh screen line and is then cut: "ab cdefghij" at 4 pixels breaks at 3
// and 7. At least one unit goes on each screen line, or a very narrow view would never get to the
// end.
TEST(WrapIndexTest, BreaksAfterSpacesAndInsideWordsWiderThanTheView) {
  const std::vector<WrapCase> cases = {
      {"fits", "aaa bbb", 7 * kFixedPerPixel, {0}},
      {"breaks after the last space that fits", "aaa bbb ccc", 7 * kFixedPerPixel, {0, 8}},
      {"spaces hang past the edge", "ab      cd", 4 * kFixedPerPixel, {0, 8}},
      {"a word wider than the view breaks anywhere", "abcdefghij", 4 * kFixedPerPixel, {0, 4, 8}},
      {"a long word after a short one", "ab cdefghij", 4 * kFixedPerPixel, {0, 3, 7}},
      {"listing cells", "0xFF, 0x03, 0xE0, ", 12 * kFixedPerPixel, {0, 12}},
      {"empty line", "", 4 * kFixedPerPixel, {0}},
      {"narrower than one character", "abc", kFixedPerPixel / 2, {0, 1, 2}},
      {"two-byte characters stay whole",
       "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4",
       2 * kFixedPerPixel,
       {0, 4}},
      {"invalid bytes are units of one", "\xFF\xFF\xFF", 2 * kFixedPerPixel, {0, 2}},
  };
  const vcl::GlyphAdvances advances = OnePixelEach();
  for (const WrapCase& c : cases) {
    vcl::TStrings lines;
    lines.Add(c.line);
    vcl::WrapIndex index(lines);
    index.Rebuild(advances, vcl::WrapMode::Word, c.width);
    EXPECT_EQ(ScreenLineStarts(index, 0), c.starts) << c.what;
  }
}

TEST(WrapIndexTest, UsesEachCharactersOwnAdvance) {
  // 'W' is three pixels, everything else one.
  const vcl::GlyphAdvances advances(
      [](char32_t c) { return c == U'W' ? 3 * kFixedPerPixel : kFixedPerPixel; });
  vcl::TStrings lines;
  lines.Add("WW a WW");
  vcl::WrapIndex index(lines);
  index.Rebuild(advances, vcl::WrapMode::Word, 8 * kFixedPerPixel);
  // "WW a" takes 6 + 1 + 1 = 8 pixels and just fits, the space after it hangs, and the second "WW"
  // starts at 5. Counted as single pixels, the whole line would have fitted.
  EXPECT_EQ(ScreenLineStarts(index, 0), (std::vector<std::size_t>{0, 5}));
}

TEST(WrapIndexTest, ScreenLinesCoverEveryLineInOrder) {
  vcl::TStrings lines;
  for (const char* line : {"aaaa bbbb", "", "cc", "dddddddddd"}) lines.Add(line);
  vcl::WrapIndex index(lines);
  index.Rebuild(OnePixelEach(), vcl::WrapMode::Word, 5 * kFixedPerPixel);
  struct Expected {
    int line;
    std::size_t begin;
    std::size_t end;
  };
  // The end is exclusive and includes the hanging space, so the pieces of a line join without
  // gaps. An empty line still takes one screen line, with begin equal to end.
  const std::vector<Expected> expected = {{0, 0, 5}, {0, 5, 9}, {1, 0, 0},
                                          {2, 0, 2}, {3, 0, 5}, {3, 5, 10}};
  ASSERT_EQ(index.VisualCount(), static_cast<std::int64_t>(expected.size()));
  for (std::size_t v = 0; v < expected.size(); ++v) {
    const vcl::VisualLine visual = index.Visual(static_cast<std::int64_t>(v));
    EXPECT_EQ(visual.line, expected[v].line) << v;
    EXPECT_EQ(visual.begin, expected[v].begin) << v;
    EXPECT_EQ(visual.end, expected[v].end) << v;
  }
}

TEST(WrapIndexTest, APositionAtABreakBelongsToTheScreenLineStartingThere) {
  vcl::TStrings lines;
  for (const char* line : {"aaaa bbbb", "", "dddddddddd"}) lines.Add(line);
  vcl::WrapIndex index(lines);
  index.Rebuild(OnePixelEach(), vcl::WrapMode::Word, 5 * kFixedPerPixel);
  const std::vector<std::pair<vcl::TextPosition, std::int64_t>> cases = {
      {{0, 0}, 0}, {{0, 4}, 0}, {{0, 5}, 1}, {{0, 9}, 1},
      {{1, 0}, 2}, {{2, 0}, 3}, {{2, 5}, 4}, {{2, 10}, 4},
  };
  for (const auto& [position, visual] : cases) {
    EXPECT_EQ(index.VisualOf(position), visual) << position.line << ":" << position.offset;
  }
}

TEST(WrapIndexTest, ExtendLaysOutOnlyTheAppendedLinesAndAgreesWithARebuild) {
  vcl::TStrings lines;
  lines.Add("aaaa bbbb cccc");
  vcl::WrapIndex extended(lines);
  extended.Rebuild(OnePixelEach(), vcl::WrapMode::Word, 5 * kFixedPerPixel);
  lines.Add("dddd eeee");
  lines.Add("");
  // Extend gets no mode or width and has to go on with those of the last Rebuild; the fresh index
  // below serves as the reference.
  extended.Extend(OnePixelEach());
  vcl::WrapIndex rebuilt(lines);
  rebuilt.Rebuild(OnePixelEach(), vcl::WrapMode::Word, 5 * kFixedPerPixel);
  ASSERT_EQ(extended.LineCount(), 3);
  ASSERT_EQ(extended.VisualCount(), rebuilt.VisualCount());
  for (std::int64_t v = 0; v < rebuilt.VisualCount(); ++v) {
    EXPECT_EQ(extended.Visual(v).line, rebuilt.Visual(v).line);
    EXPECT_EQ(extended.Visual(v).begin, rebuilt.Visual(v).begin);
    EXPECT_EQ(extended.Visual(v).end, rebuilt.Visual(v).end);
  }
}

TEST(WrapIndexTest, WithoutWrappingEveryLineIsOneScreenLineAndTheWidestCounts) {
  vcl::TStrings lines;
  for (const char* line : {"abc", "a much longer line", "", "\xC3\xA4\xC3\xA4"}) lines.Add(line);
  vcl::WrapIndex index(lines);
  // The width is passed but must not cause breaks in this mode.
  index.Rebuild(OnePixelEach(), vcl::WrapMode::None, 5 * kFixedPerPixel);
  ASSERT_EQ(index.VisualCount(), 4);
  EXPECT_EQ(index.Visual(1).end, std::string("a much longer line").size());
  EXPECT_EQ(index.VisualOf({3, 2}), 3);
  // The longest line has 18 characters of one pixel each.
  EXPECT_EQ(index.WidestLine(), 18 * kFixedPerPixel);
}

TEST(WrapIndexTest, PenPositionsAlongALongUnwrappedLineAreExact) {
  // Advances differ per character, and two-byte characters are scattered in,
  // so a pen position off by one unit shows.
  const vcl::GlyphAdvances advances([](char32_t c) { return Fixed{c % 7 + 1}; });
  // Of the 5000 characters, 455 take two bytes, so the line is 5455 bytes long and byte offsets
  // drift away from character counts.
  std::string line;
  for (int i = 0; i < 5000; ++i)
    line += i % 11 == 0 ? std::string("\xC3\xA4") : std::string(1, char('a' + i % 26));
  vcl::TStrings lines;
  lines.Add("short");
  lines.Add(line);
  vcl::WrapIndex index(lines);
  index.Rebuild(advances, vcl::WrapMode::None, kFixedPerPixel);

  // The -1 stays at offsets inside a two-byte character. Real pen positions are never negative, so
  // a pen that lands there fails the comparison.
  std::vector<Fixed> xAt(line.size() + 1, -1);  // pen position at each unit boundary
  Fixed x = 0;
  for (std::size_t i = 0; i < line.size();) {
    xAt[i] = x;
    const auto step = advances.At(line, i);
    x += step.advance;
    i += step.length;
  }
  xAt[line.size()] = x;
  EXPECT_EQ(index.WidestLine(), x);

  for (const std::size_t offset :
       {std::size_t{0}, std::size_t{100}, std::size_t{4097}, std::size_t{5300}, line.size()}) {
    const vcl::PenPosition pen = index.PenBeforeOffset(1, offset);
    EXPECT_LE(pen.offset, offset);
    // The index may answer with an earlier position, but the stretch that a caller still has to
    // walk stays bounded.
    EXPECT_LT(offset - pen.offset, 4100u);
    EXPECT_EQ(pen.x, xAt[pen.offset]) << offset;
  }
  // The last target lies past the end of the line and must still give a valid position.
  for (const Fixed target : {Fixed{0}, x / 3, x - 1, x + 100}) {
    const vcl::PenPosition pen = index.PenBeforeX(1, target);
    EXPECT_LE(pen.x, target);
    EXPECT_EQ(pen.x, xAt[pen.offset]) << target;
  }
  // Without this check an index that always answered with the start of the line would pass the
  // loop above.
  EXPECT_GT(index.PenBeforeX(1, x).offset, 0u) << "no pen position was kept along the line";
  EXPECT_EQ(index.PenBeforeX(0, x).offset, 0u) << "a short line starts at its start";
}

TEST(ScrollScaleTest, FitsAnyRangeIntoAScrollBar) {
  // A range that fits an int maps one to one, and values outside it are limited to its ends.
  const vcl::ScrollScale small(1000);
  EXPECT_EQ(small.BarMaximum(), 1000);
  EXPECT_EQ(small.ToBar(437), 437);
  EXPECT_EQ(small.FromBar(437), 437);
  EXPECT_EQ(small.ToBar(-5), 0);
  EXPECT_EQ(small.ToBar(5000), 1000);

  const std::int64_t huge = std::int64_t{10'000'000'000};
  // The range times INT_MAX does not fit in 64 bits, so this size also shows an overflow in the
  // scaling.
  const vcl::ScrollScale large(huge);
  EXPECT_EQ(large.BarMaximum(), INT_MAX);
  EXPECT_EQ(large.ToBar(huge), INT_MAX);
  EXPECT_EQ(large.FromBar(INT_MAX), huge);
  EXPECT_EQ(large.FromBar(0), 0);
  // One bar step covers about 4.7 units here, so a round trip cannot be exact in the middle, while
  // both ends must be.
  const std::int64_t middle = large.FromBar(large.ToBar(huge / 2));
  EXPECT_NEAR(static_cast<double>(middle), static_cast<double>(huge / 2), 10.0);

  // A negative range counts as empty.
  EXPECT_EQ(vcl::ScrollScale(-3).BarMaximum(), 0);
}

}  // namespace
}  // namespace vcl_test
