// The edits run in their fixed order, refuse what does not fit the picture
// with a reason, pad a contained picture where it belongs, and are named as
// the C comment names them.
#include "edit/apply.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include "edit/resize.h"
#include "pixels_literal.h"

namespace edit_test {
namespace {

using edit::Edits;
using edit::Fit;

constexpr core::Bgr24 kBlack{};
constexpr std::int32_t kMaxCoordinate = std::numeric_limits<std::int32_t>::max();

const Literal kPicture = {{1, 2, 3},  //
                          {4, 5, 6}};

TEST(ApplyEdits, CropsThenRotatesThenFlipsThenResizes) {
  Edits edits;
  edits.resize = edit::ResizeTo{2, 2, Fit::Stretch};  // to its own size: no change
  edits.flip = edit::Flip::Horizontal;
  edits.rotation = edit::Rotation::Quarter;
  edits.crop = edit::CropBox{1, 0, 2, 2};
  // {{2, 3}, {5, 6}}, turned to {{5, 2}, {6, 3}}, mirrored.
  EXPECT_EQ(ToLiteral(edit::ApplyEdits(FromLiteral(kPicture), edits, kBlack)),
            (Literal{{2, 5}, {3, 6}}));
  EXPECT_EQ(ToLiteral(edit::ApplyEdits(FromLiteral(kPicture), Edits{}, kBlack)), kPicture);
}

TEST(ApplyEdits, RefusesWhatDoesNotFitThePicture) {
  struct Case {
    edit::CropBox crop;
    std::string reason;
  };
  const Case crops[] = {
      {{1, 0, 3, 1}, "crop 1,0,3,1 reaches past the picture, which is 3 x 2 pixels"},
      {{0, 2, 1, 1}, "crop 0,2,1,1 reaches past the picture, which is 3 x 2 pixels"},
      {{3, 0, 1, 1}, "crop 3,0,1,1 reaches past the picture, which is 3 x 2 pixels"},
      // Sums that would wrap round in 32 bits.
      {{kMaxCoordinate, 0, kMaxCoordinate, 1},
       "crop 2147483647,0,2147483647,1 reaches past the picture, which is 3 x 2 pixels"},
      {{0, 1, 1, kMaxCoordinate},
       "crop 0,1,1,2147483647 reaches past the picture, which is 3 x 2 pixels"},
  };
  for (const Case& c : crops) {
    Edits edits;
    edits.crop = c.crop;
    try {
      edit::ApplyEdits(FromLiteral(kPicture), edits, kBlack);
      ADD_FAILURE() << c.reason << ": not refused";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), c.reason);
    }
  }

  Edits resize;
  resize.resize = edit::ResizeTo{4, 4, Fit::Contain};
  const std::pair<edit::Pixels, std::string> pictures[] = {
      {edit::Pixels(), "the picture is empty (0 x 0): there is nothing to resize"},
      {edit::Pixels(edit::kMaxResizeWidth + 1, 1, 3),
       "the picture is 16777217 x 1 pixels: resizing takes pictures up to 16777216 pixels wide"},
  };
  for (const auto& [picture, reason] : pictures) {
    try {
      edit::ApplyEdits(picture, resize, kBlack);
      ADD_FAILURE() << reason << ": not refused";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(error.what(), reason);
    }
  }
}

// Contain: a picture of one colour, scaled to fit and padded with another.
TEST(ApplyEdits, ContainPadsAroundTheMiddle) {
  struct Case {
    std::int32_t width, height;  // of the picture, all of value 200
    std::int32_t boxWidth, boxHeight;
    // Where the scaled picture lands in the box.
    std::int32_t left, top, fitWidth, fitHeight;
  };
  const Case cases[] = {
      {4, 2, 8, 8, 0, 2, 8, 4},  // wider than the box: padded above and below
      {2, 4, 8, 8, 2, 0, 4, 8},  // taller: padded left and right
      {3, 1, 4, 4, 0, 1, 4, 1},  // 4 x 1.33 rounds to 4 x 1; the odd row of padding goes below
      {1, 3, 4, 4, 1, 0, 1, 4},    {6, 3, 4, 2, 0, 0, 4, 2},  // the box's proportions: no padding
      {1, 1000, 3, 5, 1, 0, 1, 5},                            // never narrower than a pixel
  };
  const core::Bgr24 padding{10, 20, 30};
  for (const Case& c : cases) {
    for (const int channels : {3, 4}) {
      SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " into " +
                   std::to_string(c.boxWidth) + " x " + std::to_string(c.boxHeight) + ", " +
                   std::to_string(channels) + " channels");
      edit::Pixels picture(c.width, c.height, channels);
      for (std::int32_t y = 0; y < c.height; ++y) {
        for (std::int32_t x = 0; x < c.width; ++x) {
          for (int i = 0; i < 3; ++i) picture.Pixel(x, y)[i] = 200;
        }
      }
      Edits edits;
      edits.resize = edit::ResizeTo{c.boxWidth, c.boxHeight, Fit::Contain};
      const edit::Pixels out = edit::ApplyEdits(picture, edits, padding);
      ASSERT_EQ(out.Width(), c.boxWidth);
      ASSERT_EQ(out.Height(), c.boxHeight);
      ASSERT_EQ(out.Channels(), channels);
      for (std::int32_t y = 0; y < c.boxHeight; ++y) {
        for (std::int32_t x = 0; x < c.boxWidth; ++x) {
          const bool inside =
              x >= c.left && x < c.left + c.fitWidth && y >= c.top && y < c.top + c.fitHeight;
          const std::uint8_t* pixel = out.Pixel(x, y);
          const std::uint8_t expected[4] = {inside ? std::uint8_t{200} : padding.blue,
                                            inside ? std::uint8_t{200} : padding.green,
                                            inside ? std::uint8_t{200} : padding.red, 255};
          for (int i = 0; i < channels; ++i) {
            EXPECT_EQ(pixel[i], expected[i]) << "at " << x << "," << y << " channel " << i;
          }
        }
      }
    }
  }
}

TEST(Describe, NamesTheEditsInTheOrderTheyAreMade) {
  Edits edits;
  EXPECT_EQ(edit::Describe(edits), "");
  edits.resize = edit::ResizeTo{128, 64, Fit::Contain};
  EXPECT_EQ(edit::Describe(edits), "resize 128x64 contain");
  edits.crop = edit::CropBox{10, 10, 64, 32};
  edits.rotation = edit::Rotation::Quarter;
  EXPECT_EQ(edit::Describe(edits), "crop 10,10,64,32; rotate 90; resize 128x64 contain");
  edits.flip = edit::Flip::Vertical;
  edits.rotation = edit::Rotation::ThreeQuarters;
  edits.resize->fit = Fit::Cover;
  EXPECT_EQ(edit::Describe(edits), "crop 10,10,64,32; rotate 270; flip v; resize 128x64 cover");
  edits.crop.reset();
  edits.rotation = edit::Rotation::Half;
  edits.flip = edit::Flip::Horizontal;
  edits.resize->fit = Fit::Stretch;
  EXPECT_EQ(edit::Describe(edits), "rotate 180; flip h; resize 128x64 stretch");
}

}  // namespace
}  // namespace edit_test
