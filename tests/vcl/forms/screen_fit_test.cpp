/*
 * Checks how a window's bounds are fitted into the usable area of a screen.
 */
#include "vcl/forms/screen_fit.h"

#include <gtest/gtest.h>

#include <QRect>

namespace vcl_test {
namespace {

// Size is settled before position: each side is cut to the area, then the window is moved only as
// far as needed. A bottom edge at 107 + 874 = 981 in an area 900 high moves y to 900 - 874 = 26.
// Edges are measured from the area's own origin, which matters on a second screen starting at x =
// 1280. An empty area leaves the bounds alone.
TEST(ScreenFit, LeavesAFittingWindowAndShrinksAndMovesOneThatIsNot) {
  struct Case {
    const char* name;
    QRect bounds;
    QRect area;
    QRect fitted;
  };
  const Case cases[] = {
      {"FitsAsLaidOut", {192, 107, 952, 874}, {0, 0, 1280, 1024}, {192, 107, 952, 874}},
      {"FillsTheAreaExactly", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
      {"TooLowMovesUp", {192, 107, 952, 874}, {0, 0, 1280, 900}, {192, 26, 952, 874}},
      {"TooHighShrinksToTheArea", {192, 107, 952, 874}, {0, 0, 1280, 800}, {192, 0, 952, 800}},
      {"TooWideShrinks", {192, 107, 952, 874}, {0, 0, 800, 1024}, {0, 107, 800, 874}},
      {"PanelsAboveAndLeft", {192, 107, 952, 874}, {64, 32, 1216, 736}, {192, 32, 952, 736}},
      {"LeftOfTheArea", {-50, 107, 952, 874}, {0, 0, 1280, 1024}, {0, 107, 952, 874}},
      {"PastTheRightEdge", {700, 107, 952, 874}, {0, 0, 1280, 1024}, {328, 107, 952, 874}},
      {"HalfTheScaledScreen", {192, 107, 952, 874}, {0, 0, 640, 512}, {0, 0, 640, 512}},
      {"SecondScreen", {192, 107, 952, 874}, {1280, 0, 1024, 768}, {1280, 0, 952, 768}},
      {"NoAreaKnown", {192, 107, 952, 874}, {}, {192, 107, 952, 874}},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::FitIntoArea(c.bounds, c.area), c.fitted) << c.name;
}

}  // namespace
}  // namespace vcl_test
