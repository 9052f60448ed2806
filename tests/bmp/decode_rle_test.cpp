#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "decode_expectations.h"
#include "support/bmp_builder.h"

namespace bmp_test {
namespace {

using Kind = bmp::DecodeError::Kind;

// Pixels of an RLE8 or RLE4 picture as palette indices, top row first;
// kSkipped marks a pixel the stream never sets, which must be black.
constexpr int kSkipped = -1;

struct RleCase {
  const char* name;
  unsigned bits;  // 8 for RLE8, 4 for RLE4
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint8_t> stream;  // bottom row first
  std::vector<int> expected;         // width * height indices, top row first
};

std::ostream& operator<<(std::ostream& out, const RleCase& c) { return out << c.name; }

BmpSpec RleSpec(unsigned bits, std::int32_t width, std::int32_t height,
                std::vector<std::uint8_t> stream) {
  BmpSpec spec;
  spec.width = width;
  spec.height = height;
  spec.bitCount = static_cast<std::uint16_t>(bits);
  spec.compression = bits == 8 ? 1 : 2;
  spec.palette = DistinctPalette(16);
  spec.pixels = std::move(stream);
  return spec;
}

class DecodeRle : public ::testing::TestWithParam<RleCase> {};

TEST_P(DecodeRle, GivesEveryPixelItsColourAndSkippedOnesBlack) {
  const RleCase& c = GetParam();
  const BmpSpec spec = RleSpec(c.bits, c.width, c.height, c.stream);
  BgrPicture expected{c.width, c.height, {}};
  for (int index : c.expected) {
    expected.pixels.push_back(index == kSkipped ? Bgr{}
                                                : spec.palette[static_cast<std::size_t>(index)]);
  }
  EXPECT_TRUE(SamePixels(bmp::Decode(BuildBmp(spec)), expected));
}

// clang-format off
const RleCase kRleCases[] = {
    {"Rle8RunsAndAbsoluteRuns", 8, 4, 3,
     {4, 1, 0, 0,                     // bottom row: four of index 1
      0, 3, 2, 3, 1, 0, 1, 0, 0, 0,   // absolute 2 3 1 (padded), then one 0
      2, 3, 2, 2, 0, 0, 0, 1},        // top row: 3 3 2 2, end of picture
     {3, 3, 2, 2,
      2, 3, 1, 0,
      1, 1, 1, 1}},
    {"Rle8DeltaSkipsPixels", 8, 4, 3,
     {1, 5, 0, 2, 2, 1, 1, 6, 0, 1},  // 5 at (0,0); move 2 right 1 up; 6 at (3,1)
     {kSkipped, kSkipped, kSkipped, kSkipped,
      kSkipped, kSkipped, kSkipped, 6,
      5, kSkipped, kSkipped, kSkipped}},
    {"Rle8EarlyEndOfLineAndPicture", 8, 3, 3,
     {1, 7, 0, 0, 2, 8, 0, 1},
     {kSkipped, kSkipped, kSkipped,
      8, 8, kSkipped,
      7, kSkipped, kSkipped}},
    {"Rle8EndOfPictureMarkMayBeMissingAfterTheLastRow", 8, 2, 2,
     {2, 1, 0, 0, 2, 2, 0, 0},
     {2, 2,
      1, 1}},
    {"Rle8LastRowFullWithoutAnyMark", 8, 2, 2,
     {2, 1, 0, 0, 2, 2},
     {2, 2,
      1, 1}},
    {"Rle8DeltaToTheRightEdge", 8, 2, 2,
     {0, 2, 2, 0, 0, 0, 1, 3, 0, 1},
     {3, kSkipped,
      kSkipped, kSkipped}},
    {"Rle4RunsAlternateTheTwoNibbles", 4, 5, 2,
     {5, 0x12, 0, 0,                 // 1 2 1 2 1
      0, 3, 0x34, 0x50, 2, 0xEF},    // absolute 3 4 5 (two bytes, no pad), then E F
     {3, 4, 5, 14, 15,
      1, 2, 1, 2, 1}},
    {"Rle4OddAbsoluteRunIsPadded", 4, 5, 1,
     {0, 5, 0x12, 0x34, 0x50, 0x00, 0, 1},  // five nibbles in three bytes, one pad byte
     {1, 2, 3, 4, 5}},

    // Runs that cross the right edge keep the pixels up to it and drop the
    // rest, as encoders that pad rows with a run expect; an absolute run's
    // bytes are consumed all the same, and the stream goes on as usual.
    {"Rle8RunEndingExactlyAtTheEdge", 8, 3, 2,
     {3, 1, 0, 0, 3, 2, 0, 1},
     {2, 2, 2,
      1, 1, 1}},
    {"Rle8RunOnePixelPastTheEdge", 8, 3, 2,
     {4, 1, 0, 0, 4, 2, 0, 1},
     {2, 2, 2,
      1, 1, 1}},
    {"Rle8RunFromColumnOnePastTheEdge", 8, 4, 3,
     {5, 1, 0, 1},
     {kSkipped, kSkipped, kSkipped, kSkipped,
      kSkipped, kSkipped, kSkipped, kSkipped,
      1, 1, 1, 1}},
    {"Rle8RunPastTheEdgeAfterOthers", 8, 4, 3,
     {0, 0, 3, 1, 2, 2, 0, 0, 1, 3, 0, 1},
     {3, kSkipped, kSkipped, kSkipped,
      1, 1, 1, 2,
      kSkipped, kSkipped, kSkipped, kSkipped}},
    {"Rle8PaddingRunOnOnePixelRows", 8, 1, 3,  // a run of padding after every row
     {1, 1, 3, 0, 0, 0, 1, 2, 3, 0, 0, 0, 1, 3, 3, 0, 0, 0, 0, 1},
     {3,
      2,
      1}},
    {"Rle8PaddingRunEndsTheLastRow", 8, 1, 1,  // no end of picture needed after it
     {1, 4, 3, 0},
     {4}},
    {"Rle8AbsoluteRunPastTheEdge", 8, 2, 2,
     {0, 3, 1, 2, 3, 0, 0, 0, 2, 4, 0, 1},  // 1 2 kept, 3 and the pad byte consumed
     {4, 4,
      1, 2}},
    {"Rle8AbsoluteRunAfterTheEdge", 8, 2, 1,
     {2, 1, 0, 3, 5, 6, 7, 0, 0, 1},
     {1, 1}},
    {"Rle4RunPastTheEdge", 4, 5, 1,
     {6, 0x12, 0, 1},
     {1, 2, 1, 2, 1}},
    {"Rle4RunPastAnOddEdge", 4, 3, 2,  // rows of odd width padded to a whole byte
     {3, 0x12, 1, 0x30, 0, 0, 4, 0x45, 0, 1},
     {4, 5, 4,
      1, 2, 1}},
    {"Rle4AbsoluteRunPastTheEdge", 4, 3, 1,
     {0, 5, 0x12, 0x34, 0x50, 0x00, 0, 1},
     {1, 2, 3}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Streams, DecodeRle, ::testing::ValuesIn(kRleCases),
                         [](const ::testing::TestParamInfo<RleCase>& param) {
                           return std::string(param.param.name);
                         });

// OS/2 2.x RLE24: a run repeats one blue, green, red triple; an absolute run
// lists triples and is padded to an even length.
BmpSpec Rle24Spec(std::int32_t width, std::int32_t height, std::vector<std::uint8_t> stream) {
  BmpSpec spec;
  spec.headerSize = 64;
  spec.width = width;
  spec.height = height;
  spec.bitCount = 24;
  spec.compression = 4;
  spec.pixels = std::move(stream);
  return spec;
}

TEST(DecodeRle24, RunsAbsoluteRunsAndDeltas) {
  // Bottom row: three of (10,20,30), end of line; then move one right and
  // set two of (40,50,60); end of picture.
  const std::vector<std::uint8_t> file =
      BuildBmp(Rle24Spec(3, 2, {3, 10, 20, 30, 0, 0, 0, 2, 1, 0, 2, 40, 50, 60, 0, 1}));
  ASSERT_EQ(file.size(), 14u + 64u + 16u);
  EXPECT_TRUE(SamePixels(
      bmp::Decode(file),
      BgrPicture{
          3,
          2,
          {{0, 0, 0}, {40, 50, 60}, {40, 50, 60}, {10, 20, 30}, {10, 20, 30}, {10, 20, 30}}}));

  // An absolute run of three pixels, nine bytes and one of padding.
  EXPECT_TRUE(SamePixels(
      bmp::Decode(BuildBmp(Rle24Spec(3, 2, {0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xAA, 0, 1}))),
      BgrPicture{3, 2, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}));
}

struct RleRefusal {
  const char* name;
  unsigned bits;
  std::int32_t width;
  std::int32_t height;
  std::vector<std::uint8_t> stream;
  Kind kind;
  const char* reason;
};

std::ostream& operator<<(std::ostream& out, const RleRefusal& c) { return out << c.name; }

class DecodeRleRefuses : public ::testing::TestWithParam<RleRefusal> {};

TEST_P(DecodeRleRefuses, WithItsKindAndReason) {
  const RleRefusal& c = GetParam();
  EXPECT_TRUE(RefusedAs(BuildBmp(RleSpec(c.bits, c.width, c.height, c.stream)), c.kind, c.reason));
}

// Rows are named as a person counts them: from the top, from 1.
// clang-format off
const RleRefusal kRleRefusals[] = {
    {"RunPastThePicture", 8, 2, 1, {2, 1, 0, 0, 1, 1, 0, 1}, Kind::Malformed,
     "the RLE data runs past the end of the picture"},
    {"EndOfLinePastThePicture", 8, 2, 1, {0, 0, 0, 0, 0, 1}, Kind::Malformed,
     "end of line past the end of the picture"},
    {"DeltaPastTheRight", 8, 4, 3, {1, 1, 0, 2, 4, 0, 0, 1}, Kind::Malformed,
     "an RLE delta of 4 right and 0 up moves past the picture from row 3 of 3"},
    {"DeltaPastTheTop", 8, 4, 3, {0, 2, 0, 3, 0, 1}, Kind::Malformed,
     "an RLE delta of 0 right and 3 up moves past the picture"},
    {"EndsWithoutEndOfPicture", 8, 2, 2, {2, 1, 0, 0}, Kind::Truncated,
     "the file ends before the RLE data reaches the end of row 1 of 2"},
    {"EndsInsideADelta", 8, 2, 2, {0, 2, 1}, Kind::Truncated,
     "the file ends inside the RLE data of row 2 of 2"},
    {"EndsInsideAnAbsoluteRun", 8, 4, 1, {0, 4, 1, 2}, Kind::Truncated,
     "the file ends inside the RLE data of row 1 of 1"},
    {"AbsoluteRunWithoutItsPadding", 8, 4, 1, {0, 3, 1, 2, 3}, Kind::Truncated,
     "the file ends inside the RLE data"},
    {"EmptyStream", 8, 2, 2, {}, Kind::Truncated,
     "the file ends before the RLE data reaches the end of row 2 of 2"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Streams, DecodeRleRefuses, ::testing::ValuesIn(kRleRefusals),
                         [](const ::testing::TestParamInfo<RleRefusal>& param) {
                           return std::string(param.param.name);
                         });

TEST(DecodeRle24, RunsPastTheRightEdgeAreClipped) {
  // A run of four on a row of three, then an absolute run of three from the
  // last column: its other two pixels and its padding byte are dropped.
  EXPECT_TRUE(SamePixels(
      bmp::Decode(BuildBmp(Rle24Spec(3, 2, {4, 10, 20, 30, 0, 0, 2, 40, 50, 60,   0, 3,
                                            1, 2,  3,  4,  5, 6, 7, 8,  9,  0xAA, 0, 1}))),
      BgrPicture{
          3,
          2,
          {{40, 50, 60}, {40, 50, 60}, {1, 2, 3}, {10, 20, 30}, {10, 20, 30}, {10, 20, 30}}}));
}

TEST(DecodeRle24Refuses, ValueCutShort) {
  EXPECT_TRUE(RefusedAs(BuildBmp(Rle24Spec(3, 1, {3, 10, 20})), Kind::Truncated,
                        "the file ends inside the RLE data of row 1 of 1"));
}

}  // namespace
}  // namespace bmp_test
