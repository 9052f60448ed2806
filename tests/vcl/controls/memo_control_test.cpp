#include <gtest/gtest.h>

#include "vcl/controls/memo.h"
#include "vcl/text/memo_view.h"

namespace {

using vcl::TScrollStyle;
using vcl::WrapMode;

TEST(TMemoTest, StartsWrappingWithoutScrollBars) {
  const vcl::TMemo memo(nullptr);
  EXPECT_EQ(memo.ScrollBars(), TScrollStyle::ssNone);
  EXPECT_TRUE(memo.WordWrap());
  EXPECT_EQ(memo.View()->Wrap(), WrapMode::Word);
}

// A memo with a horizontal scroll bar scrolls sideways whatever WordWrap
// says, and the setting is kept as it was given; the two can come in either
// order.
TEST(TMemoTest, WrapsOnlyWithWordWrapAndNoHorizontalScrollBar) {
  struct Case {
    TScrollStyle bars;
    bool wordWrap;
    WrapMode shown;
  };
  const Case cases[] = {
      {TScrollStyle::ssNone, true, WrapMode::Word},
      {TScrollStyle::ssVertical, true, WrapMode::Word},
      {TScrollStyle::ssHorizontal, true, WrapMode::None},
      {TScrollStyle::ssBoth, true, WrapMode::None},
      {TScrollStyle::ssNone, false, WrapMode::None},
      {TScrollStyle::ssVertical, false, WrapMode::None},
      {TScrollStyle::ssBoth, false, WrapMode::None},
  };
  for (const Case& c : cases) {
    for (const bool barsFirst : {true, false}) {
      SCOPED_TRACE(testing::Message()
                   << static_cast<int>(c.bars) << " " << c.wordWrap << " " << barsFirst);
      vcl::TMemo memo(nullptr);
      if (barsFirst) memo.SetScrollBars(c.bars);
      memo.SetWordWrap(c.wordWrap);
      if (!barsFirst) memo.SetScrollBars(c.bars);
      EXPECT_EQ(memo.View()->Wrap(), c.shown);
      EXPECT_EQ(memo.WordWrap(), c.wordWrap);
      EXPECT_EQ(memo.ScrollBars(), c.bars);
    }
  }
}

}  // namespace
