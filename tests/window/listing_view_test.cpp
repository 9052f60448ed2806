#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <string_view>

#include "command_fixture.h"
#include "vcl/text/memo_view.h"

namespace window_test {
namespace {

using testing_support::PatternPicture;
using vcl::TextPosition;

// Blank space the text view leaves left and right of the text.
constexpr int kMargin = 2;

// How wide `line` is drawn in the text view's font, character by character.
double LineWidth(const QFont& viewFont, std::string_view line) {
  QFont font = viewFont;
  font.setKerning(false);
  const QFontMetricsF metrics(font);
  double width = 0;
  for (const char c : line) width += metrics.horizontalAdvance(QChar::fromLatin1(c));
  return width;
}

// The text view has a horizontal scroll bar, so a listing line is never
// wrapped: row N of the picture is screen line N + 5, and the scroll bar
// moves along the rows.
TEST_F(Commands, EveryListingLineIsOneScreenLineScrolledSideways) {
  constexpr int kWidth = 300;
  constexpr int kHeight = 100;
  Open(WritePicture("wide.bmp", PatternPicture(kWidth, kHeight)));
  Choose(*Form().N8bitColor3321);
  ASSERT_EQ(Form().Memo1->Lines->Count(), kHeight + 4);
  vcl::MemoView& view = *Form().Memo1->View();

  EXPECT_EQ(view.VisualLineCount(), kHeight + 4);
  for (const int row : {0, 1, 57, kHeight - 1}) {
    SCOPED_TRACE(row);
    const vcl::VisualLine visual = view.VisualLineAt(row + 4);
    EXPECT_EQ(visual.line, row + 4);
    EXPECT_EQ(visual.begin, 0u);
    EXPECT_EQ(visual.end, 6u * kWidth);
  }
  const int lineHeight = QFontMetrics(view.font()).lineSpacing();
  view.ScrollToVisualLine(57 + 4);
  ASSERT_EQ(view.TopVisualLine(), 57 + 4);
  EXPECT_EQ(view.PositionAt(QPoint(kMargin, lineHeight / 2)), (TextPosition{57 + 4, 0}));
  view.ScrollToVisualLine(0);

  // The scroll range reaches the end of the widest line.
  double widest = 0;
  for (int i = 0; i < Form().Memo1->Lines->Count(); ++i) {
    widest = std::max(widest, LineWidth(view.font(), Form().Memo1->Lines->Strings(i)));
  }
  QScrollBar& bar = *view.horizontalScrollBar();
  EXPECT_NEAR(bar.maximum(), std::ceil(widest) + 2 * kMargin - view.viewport()->width(), 2);
  ASSERT_GT(bar.maximum(), 0);

  // Moving it shifts the text: at its end the last cell of row 0 shows at
  // the right edge.
  const QPoint left(kMargin, 4 * lineHeight + lineHeight / 2);
  const QPoint right(view.viewport()->width() - kMargin - 1, left.y());
  EXPECT_EQ(view.PositionAt(left), (TextPosition{4, 0}));
  const QImage atStart = view.viewport()->grab().toImage();
  bar.setValue(bar.maximum());
  const TextPosition atLeftEdge = view.PositionAt(left);
  const TextPosition atRightEdge = view.PositionAt(right);
  EXPECT_EQ(atLeftEdge.line, 4);
  EXPECT_GT(atLeftEdge.offset, 6u * kWidth - 6u * 60);
  EXPECT_EQ(atRightEdge.line, 4);
  EXPECT_GE(atRightEdge.offset, 6u * kWidth - 6u);
  EXPECT_NE(view.viewport()->grab().toImage(), atStart);
}

}  // namespace
}  // namespace window_test
