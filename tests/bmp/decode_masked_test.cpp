/*
 * Checks how 16- and 32-bit pixels are split into channels by bit masks and scaled to eight bits.
 * Each table entry describes a one-row file and the colours it must decode to; a single
 * parameterised test builds the file, decodes it and compares. The entries vary the header size,
 * the compression and the place and width of the masks. A second, smaller test stores a palette in
 * front of direct-colour pixels and expects it to have no effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "decode_expectations.h"
#include "support/bmp_builder.h"

namespace bmp_test {
namespace {

// One row of 16- or 32-bit pixels and the colours they must give.
struct MaskedCase {
  // Also serves as the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::uint32_t headerSize;
  std::uint16_t bitCount;
  std::uint32_t compression;         // 0 none, 3 bit fields, 6 bit fields with alpha
  // Empty when the file stores no masks and the default layout of its depth applies.
  std::vector<std::uint32_t> masks;  // red, green, blue (, alpha)
  // The number of pixels sets the picture's width.
  std::vector<std::uint32_t> pixels;
  // One colour for each pixel, written blue, green, red: the reverse of the order of the masks.
  // That is why 0x7C00, full red in 5-5-5, expects {0, 0, 255}.
  std::vector<Bgr> expected;
};

// Lets gtest print a case by its name in failure messages instead of dumping the bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const MaskedCase& c) { return out << c.name; }

class DecodeMasked : public ::testing::TestWithParam<MaskedCase> {};

// Traced for SixteenBitChannelIn32, pixel 0x8000FF10: red is 0x8000 of 65535, giving 127.502 and
// so 128; green is 0xFF of 255, giving 255; blue is 0x10 under mask 0xF0, which is 1 of 15, giving
// 17.
TEST_P(DecodeMasked, ScalesEveryChannelToEightBits) {
  const MaskedCase& c = GetParam();
  BmpSpec spec;
  spec.headerSize = c.headerSize;
  // The height is left at the spec's default, which has to be 1 to match the single stored row and
  // the expected picture.
  spec.width = static_cast<std::int32_t>(c.pixels.size());
  spec.bitCount = c.bitCount;
  spec.compression = c.compression;
  spec.masks = c.masks;
  spec.pixels = StoreRows({c.pixels}, c.bitCount);
  const BgrPicture expected{spec.width, 1, c.expected};
  EXPECT_TRUE(SamePixels(bmp::Decode(BuildBmp(spec)), expected));
}

// Channel values scale as value * 255 / maximum, rounded: 5 bits 16 -> 132,
// 6 bits 32 -> 130, 10 bits 512 -> 128 and 3 -> 1, 2 bits 1 -> 85.
// clang-format off
const MaskedCase kMaskedCases[] = {
    {"Default16Is555", 40, 16, 0, {},
     {0x7C00, 0x03E0, 0x001F, 0x4210, 0x8000, 0x0421},
     {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {132, 132, 132}, {0, 0, 0}, {8, 8, 8}}},
    {"Bitfields565", 40, 16, 3, {0xF800, 0x07E0, 0x001F},
     {0xF800, 0x0400, 0x0001, 0xFFFF},
     {{0, 0, 255}, {0, 130, 0}, {8, 0, 0}, {255, 255, 255}}},
    {"OneBitAndTenBitChannels", 40, 16, 3, {0x8000, 0x7FE0, 0x001F},
     {0x8000, 0x4000, 0x0060, 0x7FFF},
     {{0, 0, 255}, {0, 128, 0}, {0, 1, 0}, {255, 255, 0}}},
    {"TwoBitChannel", 40, 16, 3, {0x0003, 0x00FC, 0xFF00},
     {0x0001, 0x0002, 0x0003},
     {{0, 0, 85}, {0, 0, 170}, {0, 0, 255}}},
    {"TenBitChannels32WithAlphaBitsDropped", 40, 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF},
     {0xFFF00803, 0x00000000, 0xA0000200},
     {{1, 0, 255}, {0, 0, 0}, {128, 0, 128}}},
    {"SixteenBitChannelIn32", 40, 32, 3, {0xFFFF0000, 0x0000FF00, 0x000000F0},
     {0x8000FF10, 0x00010000},
     {{17, 255, 128}, {0, 0, 0}}},
    {"AlphaBitfieldsAfterInfoHeader", 40, 32, 6, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
     {0x80112233, 0x00FFFFFF},
     {{0x11, 0x22, 0x33}, {255, 255, 255}}},
    {"Default32DropsTheFourthByte", 40, 32, 0, {},
     {0xFF102030, 0x00FFFFFF},
     {{0x30, 0x20, 0x10}, {255, 255, 255}}},
    {"BitfieldsEqualToTheDefault32", 40, 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF},
     {0xAA102030},
     {{0x30, 0x20, 0x10}}},
    {"Header52HoldsTheMasks", 52, 16, 3, {0xF800, 0x07E0, 0x001F},
     {0xF800, 0x07E0},
     {{0, 0, 255}, {0, 255, 0}}},
    {"Header56HoldsTheMasks", 56, 32, 3, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
     {0x112233FF},
     {{0x11, 0x22, 0x33}}},
    {"V4HeaderHoldsTheMasks", 108, 32, 3, {0x0000FF00, 0x00FF0000, 0xFF000000, 0x000000FF},
     {0x112233FF},
     {{0x11, 0x22, 0x33}}},
    {"V5HeaderHoldsTheMasks", 124, 16, 3, {0x001F, 0x07E0, 0xF800},
     {0x001F},
     {{0, 0, 255}}},
    // Masks in a V4 header count only with bit-field compression.
    {"V4MasksIgnoredWithoutBitfields", 108, 16, 0, {0xF800, 0x07E0, 0x001F},
     {0x7C00},
     {{0, 0, 255}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Masks, DecodeMasked, ::testing::ValuesIn(kMaskedCases),
                         [](const ::testing::TestParamInfo<MaskedCase>& param) {
                           return std::string(param.param.name);
                         });

// A palette stored in a 16-, 24- or 32-bit file names no pixel's colour: the
// pixels keep their own.
class DecodeDirectColourWithPalette : public ::testing::TestWithParam<std::uint16_t> {};

// The two palette entries take 8 bytes between the headers and the pixels, so a decoder that
// ignored them when locating the pixels would read palette bytes as colours.
TEST_P(DecodeDirectColourWithPalette, IgnoresThePalette) {
  BmpSpec spec;
  spec.width = 1;
  spec.bitCount = GetParam();
  spec.colorsUsed = 2;
  spec.palette = DistinctPalette(2);
  // Without masks a 16-bit pixel is 5-5-5, so white is the low 15 bits. At 32 bits the fourth byte
  // stays 0 and must not matter.
  const std::uint32_t white = GetParam() == 16 ? 0x7FFF : 0xFFFFFF;
  spec.pixels = StoreRows({{white}}, GetParam());
  spec.pixelOffset = 0;  // not believed: found after the announced palette
  EXPECT_TRUE(SamePixels(bmp::Decode(BuildBmp(spec)), BgrPicture{1, 1, {{255, 255, 255}}}));
}

INSTANTIATE_TEST_SUITE_P(Depths, DecodeDirectColourWithPalette,
                         ::testing::Values(std::uint16_t{16}, std::uint16_t{24},
                                           std::uint16_t{32}));

}  // namespace
}  // namespace bmp_test
