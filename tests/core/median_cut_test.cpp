// Median cut against palettes worked out by hand.
#include "core/median_cut.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace core_test {
namespace {

// Pixels as blue, green, red bytes.
std::vector<std::uint8_t> Pixels(const std::vector<core::Bgr24>& colours) {
  std::vector<std::uint8_t> bytes;
  for (const core::Bgr24& colour : colours) {
    bytes.insert(bytes.end(), {colour.blue, colour.green, colour.red});
  }
  return bytes;
}

core::Bgr24 Red(std::uint8_t red) { return {0, 0, red}; }

TEST(CutColours, SplitsTheWidestBoxAtTheMedianAndTakesEachBoxsMean) {
  struct Case {
    std::string what;
    std::vector<core::Bgr24> pixels;
    std::size_t colours;
    std::vector<core::Bgr24> palette;
    std::vector<std::uint8_t> indices;
  };
  const Case cases[] = {
      {"one entry: the mean of all",
       {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {40, 80, 120}},
       1,
       {{10, 20, 30}},
       {0, 0, 0, 0}},
      {"four reds in two",
       {Red(0), Red(64), Red(128), Red(192)},
       2,
       {Red(32), Red(160)},
       {0, 0, 1, 1}},
      // Three of the five pixels lie in the first cell: the cut follows it.
      {"the median by pixels, not by cells",
       {Red(0), Red(0), Red(0), Red(100), Red(200)},
       2,
       {Red(0), Red(150)},
       {0, 0, 0, 1, 1}},
      // The second box spans 100 to 200, wider than the first's one cell.
      {"the widest box is cut next",
       {Red(0), Red(0), Red(0), Red(100), Red(200)},
       3,
       {Red(0), Red(100), Red(200)},
       {0, 0, 0, 1, 2}},
      {"blue spans most", {{0, 0, 0}, {255, 0, 40}}, 2, {{0, 0, 0}, {255, 0, 40}}, {0, 1}},
      // Colours of one cell (5 bits a channel) cannot be told apart; the
      // mean of 1 and 2 rounds half up.
      {"one cell", {Red(1), Red(2)}, 2, {Red(2)}, {0, 0}},
      {"fewer cells than entries", {Red(0), Red(255)}, 16, {Red(0), Red(255)}, {0, 1}},
      {"no pixels", {}, 4, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const core::MedianCut cut = core::CutColours(Pixels(c.pixels), c.colours);
    EXPECT_EQ(cut.palette, c.palette);
    EXPECT_EQ(cut.indices, c.indices);
  }
}

// However many colours a picture has, the palette has at most as many
// entries as asked, and every pixel's index names one of them.
TEST(CutColours, NeverGivesMoreEntriesThanAsked) {
  std::vector<core::Bgr24> pixels;
  for (unsigned i = 0; i < 4096; ++i) {
    pixels.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13 >> 2),
                      static_cast<std::uint8_t>(i * 31 >> 4)});
  }
  for (const std::size_t colours : {1u, 2u, 3u, 16u, 255u, 256u}) {
    const core::MedianCut cut = core::CutColours(Pixels(pixels), colours);
    EXPECT_EQ(cut.palette.size(), colours);
    ASSERT_EQ(cut.indices.size(), pixels.size());
    for (const std::uint8_t index : cut.indices) ASSERT_LT(index, cut.palette.size());
  }
}

}  // namespace
}  // namespace core_test
