#include <gtest/gtest.h>

#include <tuple>

#include "bmp/bmp_decoder.h"
#include "decode_expectations.h"
#include "support/bmp_builder.h"

namespace bmp_test {
namespace {

using testing_support::Encode24BitBmp;
using testing_support::PatternPicture;
using testing_support::RowOrder;

TEST(DecodeEmptyFile, GivesTheZeroByZeroPicture) {
  const bmp::Image image = bmp::Decode({});
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Height(), 0);
}

// Widths 1 to 5 give every amount of row padding (0 to 3 bytes), in both row
// orders; the padding is 0xEE, so a leak or a shifted row shows.
class DecodeBgr24 : public ::testing::TestWithParam<std::tuple<std::int32_t, RowOrder>> {};

TEST_P(DecodeBgr24, GivesThePixelsTopRowFirst) {
  const auto [width, order] = GetParam();
  const BgrPicture picture = PatternPicture(width, 3);
  EXPECT_TRUE(SamePixels(bmp::Decode(Encode24BitBmp(picture, order)), picture));
}

INSTANTIATE_TEST_SUITE_P(WidthsAndRowOrders, DecodeBgr24,
                         ::testing::Combine(::testing::Values(1, 2, 3, 4, 5),
                                            ::testing::Values(RowOrder::BottomUp,
                                                              RowOrder::TopDown)));

// The last row's padding is never read, so a file that stops right after the
// last pixel is whole.
TEST(DecodeBgr24File, WithoutPaddingAfterTheLastRowDecodes) {
  const BgrPicture picture = PatternPicture(3, 2);
  std::vector<std::uint8_t> file = Encode24BitBmp(picture, RowOrder::TopDown);
  file.resize(file.size() - 3);
  EXPECT_TRUE(SamePixels(bmp::Decode(file), picture));
}

// A header of every Windows version around the same 24-bit pixels.
class DecodeBgr24Header : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(DecodeBgr24Header, ReadsThePixels) {
  const BgrPicture picture = PatternPicture(3, 2);
  BmpSpec spec;
  spec.headerSize = GetParam();
  spec.width = 3;
  spec.height = 2;
  spec.pixels = StoreRows({{0x030201, 0x060504, 0x090807}, {0x0C0B0A, 0x0F0E0D, 0x121110}}, 24);
  BgrPicture expected{
      3, 2, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, {16, 17, 18}}};
  EXPECT_TRUE(SamePixels(bmp::Decode(BuildBmp(spec)), expected));
}

INSTANTIATE_TEST_SUITE_P(HeaderSizes, DecodeBgr24Header,
                         ::testing::Values(40u, 52u, 56u, 108u, 124u));

// The pixel offset is believed when it points into the file past the headers,
// even over a gap; the file size field is never believed.
TEST(DecodeBgr24File, FollowsThePixelOffsetOverAGap) {
  BmpSpec spec;
  spec.width = 1;
  spec.height = 1;
  spec.pixels = {0xAA, 0xBB, 0xCC, 0xDD, 0x01, 0x02, 0x03, 0x00};
  spec.pixelOffset = 54 + 4;
  std::vector<std::uint8_t> file = BuildBmp(spec);
  file[2] = 0xFF;  // file size field far beyond the real size
  EXPECT_TRUE(SamePixels(bmp::Decode(file), BgrPicture{1, 1, {{1, 2, 3}}}));
}

}  // namespace
}  // namespace bmp_test
