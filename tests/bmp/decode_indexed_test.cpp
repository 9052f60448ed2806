#include <gtest/gtest.h>

#include <tuple>

#include "bmp/bmp_decoder.h"
#include "decode_expectations.h"
#include "support/bmp_builder.h"

namespace bmp_test {
namespace {

using Rows = std::vector<std::vector<std::uint32_t>>;

// Every depth with a palette, widths that end a row inside a byte and that
// cross byte boundaries, both row orders: each pixel takes its own palette
// colour, and nothing of the 0xEE row padding shows.
class DecodeIndexed : public ::testing::TestWithParam<std::tuple<unsigned, std::int32_t, bool>> {};

TEST_P(DecodeIndexed, GivesEachPixelItsPaletteColour) {
  const auto [bits, width, topDown] = GetParam();
  const std::uint32_t colours = 1u << bits;
  const std::vector<Bgr> palette = DistinctPalette(colours);
  Rows rows;
  BgrPicture expected{width, 3, {}};
  for (std::int32_t y = 0; y < 3; ++y) {
    rows.emplace_back();
    for (std::int32_t x = 0; x < width; ++x) {
      const auto index = static_cast<std::uint32_t>(x * 3 + y * 5 + 1) % colours;
      rows.back().push_back(index);
      expected.pixels.push_back(palette[index]);
    }
  }
  BmpSpec spec;
  spec.width = width;
  spec.height = topDown ? -3 : 3;
  spec.bitCount = static_cast<std::uint16_t>(bits);
  spec.palette = palette;
  spec.pixels = StoreRows(rows, bits, topDown);
  EXPECT_TRUE(SamePixels(bmp::Decode(BuildBmp(spec)), expected));
}

INSTANTIATE_TEST_SUITE_P(DepthsWidthsOrders, DecodeIndexed,
                         ::testing::Combine(::testing::Values(1u, 2u, 4u, 8u),
                                            ::testing::Values(1, 2, 3, 4, 5, 9, 17),
                                            ::testing::Bool()));

const Bgr kBlack{0, 0, 0};

// A 4-bit picture whose palette has three colours: indices 3 and up are black.
TEST(DecodeIndexedPalette, ShortPaletteGivesBlackPastItsEnd) {
  const std::vector<Bgr> palette = DistinctPalette(3);
  BmpSpec spec;
  spec.width = 5;
  spec.bitCount = 4;
  spec.colorsUsed = 3;
  spec.palette = palette;
  spec.pixels = StoreRows({{0, 1, 2, 3, 15}}, 4);
  const std::vector<std::uint8_t> file = BuildBmp(spec);
  ASSERT_EQ(file.size(), 14u + 40u + 3u * 4u + 4u);
  EXPECT_TRUE(SamePixels(bmp::Decode(file),
                         BgrPicture{5, 1, {palette[0], palette[1], palette[2], kBlack, kBlack}}));
}

// The colour count says 256 (by being 0), but the pixels start after two
// entries: the pixel offset wins, and the palette ends there.
TEST(DecodeIndexedPalette, PixelOffsetCutsThePaletteShort) {
  const std::vector<Bgr> palette = DistinctPalette(2);
  BmpSpec spec;
  spec.width = 3;
  spec.bitCount = 8;
  spec.palette = palette;
  spec.pixels = StoreRows({{1, 0, 2}}, 8);
  EXPECT_TRUE(
      SamePixels(bmp::Decode(BuildBmp(spec)), BgrPicture{3, 1, {palette[1], palette[0], kBlack}}));
}

// A 1-bit picture announcing and storing four colours: the extra entries are
// skipped, and the pixels are found after them.
TEST(DecodeIndexedPalette, LongPaletteIsSkipped) {
  const std::vector<Bgr> palette = DistinctPalette(4);
  BmpSpec spec;
  spec.width = 2;
  spec.bitCount = 1;
  spec.colorsUsed = 4;
  spec.palette = palette;
  spec.pixels = StoreRows({{1, 0}}, 1);
  spec.pixelOffset = 0;  // not believed: the pixels follow the announced palette
  EXPECT_TRUE(SamePixels(bmp::Decode(BuildBmp(spec)), BgrPicture{2, 1, {palette[1], palette[0]}}));
}

// An 8-bit picture without any palette entry: defined, all black.
TEST(DecodeIndexedPalette, NoPaletteAtAllGivesBlack) {
  BmpSpec spec;
  spec.width = 2;
  spec.bitCount = 8;
  spec.pixels = StoreRows({{0, 200}}, 8);
  EXPECT_TRUE(SamePixels(bmp::Decode(BuildBmp(spec)), BgrPicture{2, 1, {kBlack, kBlack}}));
}

TEST(DecodeIndexedPalette, TruncatedPaletteIsRefused) {
  BmpSpec spec;
  spec.width = 2;
  spec.bitCount = 8;
  spec.colorsUsed = 200;
  spec.palette = DistinctPalette(2);
  spec.pixelOffset = 0;
  EXPECT_TRUE(RefusedAs(BuildBmp(spec), bmp::DecodeError::Kind::Truncated,
                        "the file ends inside the palette of 200 colours"));
}

// OS/2 headers: the 12-byte one with 3-byte palette entries, and OS/2 2.x
// headers of 16 bytes (nothing past the bit count), 24 and 64 bytes.
class DecodeOs2Indexed : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(DecodeOs2Indexed, ReadsPaletteAndPixels) {
  const std::vector<Bgr> palette = DistinctPalette(16);
  BmpSpec spec;
  spec.headerSize = GetParam();
  spec.width = 3;
  spec.height = 2;
  spec.bitCount = 4;
  spec.palette = palette;
  spec.pixels = StoreRows({{1, 2, 3}, {15, 14, 0}}, 4);
  const std::vector<std::uint8_t> file = BuildBmp(spec);
  const std::size_t entrySize = GetParam() == 12 ? 3 : 4;
  ASSERT_EQ(file.size(), 14 + GetParam() + 16 * entrySize + 8);
  EXPECT_TRUE(SamePixels(
      bmp::Decode(file),
      BgrPicture{
          3, 2, {palette[1], palette[2], palette[3], palette[15], palette[14], palette[0]}}));
}

INSTANTIATE_TEST_SUITE_P(HeaderSizes, DecodeOs2Indexed, ::testing::Values(12u, 16u, 24u, 64u));

}  // namespace
}  // namespace bmp_test
