// Crops, quarter turns and mirror images move every pixel where the picture
// written out by hand says, with all its channels.
#include "edit/geometry.h"

#include <gtest/gtest.h>

#include <string>

#include "pixels_literal.h"

namespace edit_test {
namespace {

using edit::Flip;
using edit::Rotation;

// Three pixels wide and two high, every pixel its own value.
const Literal kPicture = {{1, 2, 3},  //
                          {4, 5, 6}};

struct Case {
  std::string name;
  edit::Pixels (*edit)(const edit::Pixels&);
  Literal expected;
};

TEST(Geometry, MovesEveryPixelWhereItBelongs) {
  const Case cases[] = {
      {"rotate 90",
       [](const edit::Pixels& p) { return edit::Rotate(p, Rotation::Quarter); },
       {{4, 1}, {5, 2}, {6, 3}}},
      {"rotate 180",
       [](const edit::Pixels& p) { return edit::Rotate(p, Rotation::Half); },
       {{6, 5, 4}, {3, 2, 1}}},
      {"rotate 270",
       [](const edit::Pixels& p) { return edit::Rotate(p, Rotation::ThreeQuarters); },
       {{3, 6}, {2, 5}, {1, 4}}},
      {"flip h",
       [](const edit::Pixels& p) { return edit::Mirror(p, Flip::Horizontal); },
       {{3, 2, 1}, {6, 5, 4}}},
      {"flip v",
       [](const edit::Pixels& p) { return edit::Mirror(p, Flip::Vertical); },
       {{4, 5, 6}, {1, 2, 3}}},
      {"crop 1,0,2,2",
       [](const edit::Pixels& p) {
         return edit::Crop(p, {1, 0, 2, 2});
       },
       {{2, 3}, {5, 6}}},
      {"crop 0,1,3,1",
       [](const edit::Pixels& p) {
         return edit::Crop(p, {0, 1, 3, 1});
       },
       {{4, 5, 6}}},
      {"crop 2,1,1,1",
       [](const edit::Pixels& p) {
         return edit::Crop(p, {2, 1, 1, 1});
       },
       {{6}}},
      {"crop of all",
       [](const edit::Pixels& p) {
         return edit::Crop(p, {0, 0, 3, 2});
       },
       kPicture},
  };
  for (const Case& c : cases) {
    for (const int channels : {3, 4}) {
      SCOPED_TRACE(c.name + ", " + std::to_string(channels) + " channels");
      const edit::Pixels edited = c.edit(FromLiteral(kPicture, channels));
      bool channelsAgree = false;
      EXPECT_EQ(ToLiteral(edited, &channelsAgree), c.expected);
      EXPECT_TRUE(channelsAgree);
      EXPECT_EQ(edited.Channels(), channels);
    }
  }
}

TEST(Geometry, FourQuarterTurnsAndTwoMirrorsGiveThePictureBack) {
  // A picture of a size whose turns would show any mix-up of width and height.
  Literal picture(5, std::vector<std::uint8_t>(7));
  for (std::size_t y = 0; y < 5; ++y) {
    for (std::size_t x = 0; x < 7; ++x) picture[y][x] = static_cast<std::uint8_t>(10 * y + x);
  }
  edit::Pixels turned = FromLiteral(picture);
  for (int i = 0; i < 4; ++i) turned = edit::Rotate(turned, Rotation::Quarter);
  EXPECT_EQ(ToLiteral(turned), picture);
  const edit::Pixels half = edit::Rotate(FromLiteral(picture), Rotation::Half);
  EXPECT_EQ(
      ToLiteral(edit::Mirror(edit::Mirror(FromLiteral(picture), Flip::Horizontal), Flip::Vertical)),
      ToLiteral(half));
}

}  // namespace
}  // namespace edit_test
