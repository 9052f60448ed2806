#include "core/shown_colour.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/composite.h"
#include "core/dither.h"
#include "core/pack_pixel.h"

namespace core_test {
namespace {

TEST(ShownLevel, KeptBitsRepeatDownwards) {
  const struct {
    std::uint8_t channel, bits, level;
  } cases[] = {
      {0xE0, 3, 0xFF}, {0xFF, 3, 0xFF}, {0x1F, 3, 0x00}, {0xA0, 3, 0xB6}, {0x20, 3, 0x24},
      {0xC0, 2, 0xFF}, {0x80, 2, 0xAA}, {0x7F, 2, 0x55}, {0x3F, 2, 0x00},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(core::ShownLevel(c.channel, c.bits), c.level)
        << int{c.channel} << " with " << int{c.bits} << " bits";
  }
}

TEST(ShownColour, WhiteBlackAndEachChannelAloneInEveryLayout) {
  for (const core::BgrLayout& layout : core::kBgrLayouts) {
    SCOPED_TRACE(layout.name);
    EXPECT_EQ(core::Shown(layout, 0xFF).colour, (core::Bgr24{0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(core::Shown(layout, 0x00).colour, (core::Bgr24{0, 0, 0}));
    const auto only = [&](std::uint8_t b, std::uint8_t g, std::uint8_t r) {
      return core::Shown(layout, core::PackPixel(layout.code, b, g, r)).colour;
    };
    EXPECT_EQ(only(0xFF, 0, 0), (core::Bgr24{0xFF, 0, 0}));
    EXPECT_EQ(only(0, 0xFF, 0), (core::Bgr24{0, 0xFF, 0}));
    EXPECT_EQ(only(0, 0, 0xFF), (core::Bgr24{0, 0, 0xFF}));
  }
  // 0x92 in BGR_332 keeps blue 100, green 100, red 10.
  EXPECT_EQ(core::Shown(core::kBgrLayouts[2], 0x92).colour, (core::Bgr24{0x92, 0x92, 0xAA}));
}

// A picture of one colour, `width` x `height`, dithered into layout `code`.
std::vector<std::uint8_t> DitherFlat(std::uint8_t code, int width, int height, core::Bgr24 colour) {
  core::Dither dither(core::DitherKind::FloydSteinberg,
                      core::EncodingOf(*core::FindBgrLayout(code)), width);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
  for (std::size_t i = 0; i < row.size(); i += 3) {
    row[i] = colour.blue;
    row[i + 1] = colour.green;
    row[i + 2] = colour.red;
  }
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y) {
    dither.PackRow(row.data(), nullptr, packed.data() + y * width);
  }
  return packed;
}

TEST(FloydSteinberg, AShownLevelStaysAndOtherGreysKeepTheirMean) {
  // 0xB6 is a level that 3 bits show as it is, 0xAA one of 2 bits: nothing
  // to spread.
  for (const std::uint8_t byte : DitherFlat(2, 9, 4, {0xB6, 0xAA, 0xB6})) {
    EXPECT_EQ(byte, core::PackPixel(2, 0xB6, 0xAA, 0xB6));
  }
  // Between levels, the mix of levels shown averages out to the grey.
  for (const core::BgrLayout& layout : core::kBgrLayouts) {
    for (const std::uint8_t grey : {std::uint8_t{0x10}, std::uint8_t{0x80}, std::uint8_t{0xC9}}) {
      SCOPED_TRACE(std::string(layout.name) + " grey " + std::to_string(grey));
      const std::vector<std::uint8_t> packed = DitherFlat(layout.code, 64, 64, {grey, grey, grey});
      double blue = 0, green = 0, red = 0;
      for (const std::uint8_t byte : packed) {
        const core::Bgr24 shown = core::Shown(layout, byte).colour;
        blue += shown.blue;
        green += shown.green;
        red += shown.red;
      }
      const double n = static_cast<double>(packed.size());
      EXPECT_NEAR(blue / n, grey, 1.0);
      EXPECT_NEAR(green / n, grey, 1.0);
      EXPECT_NEAR(red / n, grey, 1.0);
    }
  }
}

TEST(CompositeRow, OpaqueStaysTransparentTakesTheBackgroundAndHalfMixes) {
  const std::uint8_t row[] = {10, 20, 30, 40, 200, 120, 0, 0, 255, 255, 255, 255};
  const std::uint8_t alpha[] = {255, 128, 0, 1};
  std::uint8_t out[12] = {};
  core::CompositeRow(row, alpha, 4, {0x00, 0x80, 0xFF}, out);
  // (40 * 128 + 0 * 127) / 255 = 20.08; (200 * 128 + 128 * 127) / 255 = 164.15;
  // (120 * 128 + 255 * 127) / 255 = 187.24; 255 * 1 + 0 * 254 = 1.
  const std::uint8_t expected[] = {10, 20, 30, 20, 164, 187, 0, 0x80, 0xFF, 1, 128, 255};
  EXPECT_TRUE(std::equal(std::begin(out), std::end(out), std::begin(expected)));
}

}  // namespace
}  // namespace core_test
