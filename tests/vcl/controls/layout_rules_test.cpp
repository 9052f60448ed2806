/*
 * Checks three pure layout calculations with no widget in sight: sharing an area among aligned
 * controls, fitting a picture into a view, and sizing the panes on both sides of a splitter.
 * Expected values are exact pixels. QRect is written as x, y, width, height, so a span that starts
 * at 1 and is 10 long ends at 10.
 */
#include <gtest/gtest.h>

#include <QRect>
#include <vector>

#include "vcl/controls/align_layout.h"
#include "vcl/controls/image.h"
#include "vcl/controls/splitter.h"

namespace vcl_test {
namespace {

using vcl::TAlign;

// Rectangles come back in the order of the requests, not in the order of placing, so the client
// may be listed first and still get what the others leave. Tops and bottoms go before lefts and
// rights: 80 rows less 10, 3 and 7 leave 60 rows from y = 14. An edge takes only its thickness
// from the requested size.
TEST(AlignLayout, StacksEdgesInOrderAndGivesTheRestToTheClient) {
  const QRect area(1, 1, 100, 80);
  const std::vector<vcl::AlignRequest> requests{
      {TAlign::alClient, QSize(5, 5)}, {TAlign::alTop, QSize(9, 10)},
      {TAlign::alBottom, QSize(9, 7)}, {TAlign::alLeft, QSize(20, 9)},
      {TAlign::alTop, QSize(9, 3)},    {TAlign::alRight, QSize(15, 9)},
      {TAlign::alLeft, QSize(3, 9)},   {TAlign::alNone, QSize(4, 4)},
  };
  const std::vector<QRect> placed = vcl::ArrangeAligned(area, requests);
  ASSERT_EQ(placed.size(), requests.size());
  EXPECT_EQ(placed[1], QRect(1, 1, 100, 10));   // first top
  EXPECT_EQ(placed[4], QRect(1, 11, 100, 3));   // second top, below the first
  EXPECT_EQ(placed[2], QRect(1, 74, 100, 7));   // bottom
  EXPECT_EQ(placed[3], QRect(1, 14, 20, 60));   // first left, between top and bottom
  EXPECT_EQ(placed[6], QRect(21, 14, 3, 60));   // second left
  EXPECT_EQ(placed[5], QRect(86, 14, 15, 60));  // right
  EXPECT_EQ(placed[0], QRect(24, 14, 62, 60));  // client: what is left
  EXPECT_TRUE(placed[7].isNull());
}

// The two edges want 30 of 20 rows. Each keeps its 15, so they overlap in rows 5 to 14, and the
// client gets height 0 instead of a negative one.
TEST(AlignLayout, ClientShrinksToNothingWhenTheEdgesTakeEverything) {
  const std::vector<QRect> placed =
      vcl::ArrangeAligned(QRect(0, 0, 50, 20), {{TAlign::alTop, QSize(1, 15)},
                                                {TAlign::alBottom, QSize(1, 15)},
                                                {TAlign::alClient, QSize(1, 1)}});
  EXPECT_EQ(placed[0], QRect(0, 0, 50, 15));
  EXPECT_EQ(placed[1], QRect(0, 5, 50, 15));
  EXPECT_EQ(placed[2].height(), 0);
}

TEST(FitPicture, ScalesKeepsProportionTruncatesAndCentres) {
  struct Case {
    QSize picture;
    QSize view;
    vcl::PictureFit fit;
    QRect expected;
  };
  // The flags are stretch, proportional and centre, in that order.
  const vcl::PictureFit all{true, true, true};
  // The smaller of the two ratios wins: 100 x 50 in 464 x 386 gives 4.64 against 7.72, hence 464 x
  // 232 at y = (386 - 232) / 2 = 77. Proportional without stretch only shrinks, as 1000 x 50 does
  // to 464 x 23.
  const Case cases[] = {
      {QSize(100, 50), QSize(464, 386), all, QRect(0, 77, 464, 232)},      // scaled up, wide
      {QSize(50, 100), QSize(464, 386), all, QRect(135, 0, 193, 386)},     // scaled up, tall
      {QSize(3, 7), QSize(10, 10), all, QRect(3, 0, 4, 10)},               // 4.28 truncated to 4
      {QSize(4000, 1000), QSize(464, 386), all, QRect(0, 135, 464, 116)},  // scaled down
      {QSize(464, 386), QSize(464, 386), all, QRect(0, 0, 464, 386)},
      {QSize(100, 50), QSize(464, 386), {false, true, true}, QRect(182, 168, 100, 50)},
      {QSize(1000, 50), QSize(464, 386), {false, true, false}, QRect(0, 0, 464, 23)},
      {QSize(100, 50), QSize(464, 386), {true, false, false}, QRect(0, 0, 464, 386)},
      {QSize(100, 50), QSize(464, 386), {false, false, false}, QRect(0, 0, 100, 50)},
      {QSize(100, 50), QSize(0, 386), all, QRect(0, 193, 0, 0)},
      {QSize(0, 0), QSize(464, 386), all, QRect()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::FitPicture(c.picture, c.view, c.fit), c.expected)
        << c.picture.width() << "x" << c.picture.height() << " in " << c.view.width() << "x"
        << c.view.height();
  }
}

TEST(SplitPaneSize, KeepsTheMinimumOnBothSidesAndSnapsShut) {
  struct Case {
    int pane, other, delta, expected;
  };
  // With a minimum of 30, the new size is pane + delta, held to pane + other - 30 and turned into
  // 0 when it is 30 or less. For 100, 200, 400 that is 500 cut to 270.
  const Case cases[] = {
      {100, 200, 50, 150},                         // plain resize
      {100, 200, -50, 50},  {100, 200, 170, 270},  // the other side keeps exactly 30
      {100, 200, 400, 270},                        // and no less
      {100, 200, -69, 31},                         // 31 stays
      {100, 200, -70, 0},                          // 30 or less snaps shut
      {100, 200, -99, 0},   {100, 200, -500, 0},
      {0, 300, 20, 0},                         // a shut pane opens only past the minimum
      {0, 300, 31, 31},     {100, 10, 0, 80},  // the other side is already below the minimum
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::SplitPaneSize(c.pane, c.other, c.delta, 30), c.expected)
        << c.pane << " " << c.other << " " << c.delta;
  }
}

}  // namespace
}  // namespace vcl_test
