/*
 * Drives a shown MemoView with key, mouse, wheel and menu events, then reads back its layout,
 * scroll position, caret, selection and pixels. The fixture owns a TStrings list and a view built
 * over it; tests change the list and expect the view to follow without being told. Tests about
 * wrapping first size the text area in listing cells, so the expected screen lines can be worked
 * out by hand. Positions are a line index and a byte offset, and a cell is six bytes, so ten cells
 * end at offset 60.
 */
#include "vcl/text/memo_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "vcl/text/strings.h"

namespace vcl_test {
namespace {

using vcl::TextPosition;

// The size is set in pixels rather than points, so the screen's resolution does not change how
// many cells fit in a row.
QFont ListingFont(int pixels = 12) {
  QFont font("Liberation Sans");
  font.setPixelSize(pixels);
  return font;
}

// One listing row of `cells` times "0xAA, ".
std::string Row(int cells) {
  std::string row;
  for (int i = 0; i < cells; ++i) row += "0xAA, ";
  return row;
}

// Kerning is off so that the width of a run can be taken as this width times the number of cells;
// the result is fractional and callers round only at the end.
qreal CellWidth(const QFont& font) {
  QFont plain = font;
  plain.setKerning(false);
  return QFontMetricsF(plain).horizontalAdvance(QStringLiteral("0xAA, "));
}

// A shown view as the window sets it up: listing font, both scroll bars.
std::unique_ptr<vcl::MemoView> ShownView(vcl::TStrings& lines) {
  auto view = std::make_unique<vcl::MemoView>(lines);
  view->setFont(ListingFont());
  // With both bars permanently on, adding text cannot make one appear and shrink the text area
  // after a test has sized it.
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  view->show();
  return view;
}

class MemoViewTest : public ::testing::Test {
 protected:
  // Sizes the view so that its text area is `width` pixels wide and shows
  // `rows` whole lines.
  void SetTextArea(qreal width, int rows) {
    const int lineHeight = QFontMetrics(view_->font()).lineSpacing();
    // Whatever the frame and scroll bars take up is measured from the live widget, so the sizes
    // hold under different widget styles.
    const int extraWidth = view_->width() - view_->viewport()->width();
    const int extraHeight = view_->height() - view_->viewport()->height();
    // The width is rounded up so the area is not narrower than asked. The extra half line shows a
    // cut-off row at the bottom, which VisibleRows must leave out of its count.
    view_->resize(static_cast<int>(std::ceil(width)) + 2 * kMargin + extraWidth,
                  rows * lineHeight + lineHeight / 2 + extraHeight);
    // A failed ASSERT leaves only this helper; the calling test runs on with the wrong size, so
    // later failures may merely follow from this one.
    ASSERT_EQ(view_->VisibleRows(), rows);
  }

  // Wide enough for ten and a half listing cells: rows wrap every ten.
  void WrapEveryTenCells(int rows = 5) { SetTextArea(10.5 * CellWidth(view_->font()), rows); }

  void AddLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) lines_.Add(line);
  }

  // Builds the text a full selection should give: newlines between lines but none after the last.
  // The size is passed along with the data so that a NUL byte would not cut a line short.
  QString AllText() const {
    QString text;
    for (int i = 0; i < lines_.Count(); ++i) {
      if (i > 0) text += '\n';
      text += QString::fromUtf8(lines_.Strings(i).data(),
                                static_cast<qsizetype>(lines_.Strings(i).size()));
    }
    return text;
  }

  // Blank pixels left and right of the text. The mouse tests use it as the x of the first
  // character, so it has to agree with the view's own margin.
  static constexpr int kMargin = 2;
  // Must stay declared before view_: the view is built from this list, and members are destroyed
  // in reverse order, so the list outlives the view.
  vcl::TStrings lines_;
  std::unique_ptr<vcl::MemoView> view_ = ShownView(lines_);
};

TEST_F(MemoViewTest, WrapsListingRowsBetweenCellsAndSetsTheScrollRange) {
  WrapEveryTenCells();
  AddLines({"BMP File Size = 100 x 2", Row(100), Row(35)});
  ASSERT_EQ(view_->VisualLineCount(), 1 + 10 + 4);
  for (std::int64_t v = 1; v <= 10; ++v) {
    const vcl::VisualLine visual = view_->VisualLineAt(v);
    EXPECT_EQ(visual.line, 1);
    EXPECT_EQ(visual.begin, static_cast<std::size_t>(v - 1) * 60);
    EXPECT_EQ(visual.end, static_cast<std::size_t>(v) * 60);
  }
  EXPECT_EQ(view_->VisualLineAt(14).begin, 180u);
  EXPECT_EQ(view_->VisualLineAt(14).end, 210u);
  // The scroll range counts screen lines, not list lines: 15 lines with 5 visible leave 10 as the
  // largest top line.
  EXPECT_EQ(view_->verticalScrollBar()->maximum(), 15 - view_->VisibleRows());
  EXPECT_EQ(view_->horizontalScrollBar()->maximum(), 0);
}

TEST_F(MemoViewTest, WithoutWrappingLinesScrollSideways) {
  WrapEveryTenCells();
  view_->SetWrap(vcl::WrapMode::None);
  AddLines({"short", Row(1000)});
  ASSERT_EQ(view_->VisualLineCount(), 2);
  const qreal cell = CellWidth(view_->font());
  const int expectedMaximum =
      static_cast<int>(std::ceil(1000 * cell)) + 2 * kMargin - view_->viewport()->width();
  // One pixel of slack covers the rounding of the fractional text width.
  EXPECT_NEAR(view_->horizontalScrollBar()->maximum(), expectedMaximum, 1);

  // Far along the line, past the first remembered pen positions.
  view_->horizontalScrollBar()->setValue(static_cast<int>(std::lround(900 * cell)));
  // Two pixels below the top of the second screen line, which is the long one because nothing
  // wraps.
  const int rowOfLongLine = QFontMetrics(view_->font()).lineSpacing() + 2;
  const TextPosition atLeftEdge = view_->PositionAt(QPoint(kMargin, rowOfLongLine));
  EXPECT_EQ(atLeftEdge.line, 1);
  // Scrolling by 900 cell widths brings the start of cell 900 to the left margin, which is byte
  // 900 * 6 = 5400. Rounding the scroll value to whole pixels may shift the hit by one character.
  EXPECT_NEAR(static_cast<double>(atLeftEdge.offset), 900.0 * 6, 1.0);
}

class PaintCounter : public QObject {
 public:
  int paints = 0;

 protected:
  // Returning false passes the event on, so the viewport still paints and counting does not alter
  // what is counted.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(MemoViewTest, AnUpdateBracketBecomesOneRelayoutAndOneRepaint) {
  WrapEveryTenCells();
  // Paints still pending from showing and resizing the view are worked off here, before the
  // counter is installed.
  QApplication::processEvents();
  PaintCounter counter;
  view_->viewport()->installEventFilter(&counter);

  lines_.BeginUpdate();
  for (int i = 0; i < 500; ++i) lines_.Add(Row(25));
  // Gives a repaint queued inside the bracket the chance to run; without this the zero paints
  // below would prove nothing.
  QApplication::processEvents();
  EXPECT_EQ(view_->VisualLineCount(), 0) << "the view laid out lines inside the bracket";
  EXPECT_EQ(counter.paints, 0) << "the view repainted inside the bracket";

  lines_.EndUpdate();
  // 25 cells wrap as 10, 10 and 5, so each row gives three screen lines. The count has to be right
  // before the event loop runs again; only the repaint may wait for it.
  EXPECT_EQ(view_->VisualLineCount(), 500 * 3);
  QApplication::processEvents();
  EXPECT_EQ(counter.paints, 1);
}

TEST_F(MemoViewTest, LinesAddedOneByOneAreLaidOutAsTheyCome) {
  WrapEveryTenCells();
  lines_.Add(Row(25));
  EXPECT_EQ(view_->VisualLineCount(), 3);
  // An empty line has no text to wrap but still takes up a screen line, so the count goes from 3
  // to 4.
  lines_.Add("");
  EXPECT_EQ(view_->VisualLineCount(), 4);
}

TEST_F(MemoViewTest, KeepsTheSameTextAtTheTopWhenTheWidthChanges) {
  WrapEveryTenCells();
  for (int i = 0; i < 200; ++i) lines_.Add(Row(100));
  // 200 rows of 10 screen lines make 2000, so the target is 1003: the fourth screen line of row
  // 100, bytes 180 to 240.
  view_->ScrollToVisualLine(view_->VisualLineCount() / 2 + 3);
  const vcl::VisualLine before = view_->VisualLineAt(view_->TopVisualLine());
  ASSERT_GT(before.begin, 0u) << "the test wants a top line that starts inside a row";

  const qreal cell = CellWidth(view_->font());
  // Each width is checked against the first position, not the previous one. Byte 180 falls in 168
  // to 210 at 7 cells and in 138 to 276 at 23. A view that then kept 138 as its place would show
  // 120 to 180 back at 10 cells and fail the last check, so the original offset must be remembered
  // across resizes.
  for (const qreal cells : {7.5, 23.5, 10.5}) {
    SetTextArea(cells * cell, 5);
    const vcl::VisualLine top = view_->VisualLineAt(view_->TopVisualLine());
    EXPECT_EQ(top.line, before.line) << cells;
    EXPECT_LE(top.begin, before.begin) << cells;
    EXPECT_GT(top.end, before.begin) << cells;
  }
}

TEST_F(MemoViewTest, AppendingKeepsTheViewAndClearingStartsOver) {
  WrapEveryTenCells();
  for (int i = 0; i < 50; ++i) lines_.Add(Row(25));
  view_->ScrollToVisualLine(40);
  // The first argument is the anchor and the second the caret. Both stay valid when a line is
  // appended, since no existing line moves.
  view_->SetSelection({3, 6}, {7, 12});
  lines_.Add(Row(25));
  EXPECT_EQ(view_->TopVisualLine(), 40);
  EXPECT_EQ(view_->Anchor(), (TextPosition{3, 6}));

  lines_.Clear();
  EXPECT_EQ(view_->VisualLineCount(), 0);
  EXPECT_EQ(view_->TopVisualLine(), 0);
  EXPECT_FALSE(view_->HasSelection());
  lines_.Add("again");
  EXPECT_EQ(view_->VisualLineCount(), 1);
}

TEST_F(MemoViewTest, ShowsAListingTakenFromAnotherList) {
  WrapEveryTenCells();
  for (int i = 0; i < 50; ++i) lines_.Add(Row(25));
  view_->ScrollToVisualLine(40);
  view_->SetSelection({3, 6}, {7, 12});
  vcl::TStrings built;
  built.Add("BMP File Size = 100 x 1");
  built.Add(Row(100));
  lines_.TakeFrom(built);
  EXPECT_EQ(view_->VisualLineCount(), 1 + 10);
  EXPECT_EQ(view_->TopVisualLine(), 0);
  EXPECT_FALSE(view_->HasSelection());
}

TEST_F(MemoViewTest, SelectedTextJoinsLinesWithNewlinesAndGoesToTheClipboard) {
  AddLines({"first line", "second \xC3\xA9 line", "third", "bad \xFF byte", "a\tb"});
  view_->SetSelection({0, 6}, {2, 3});
  EXPECT_EQ(view_->SelectedText(), QString::fromUtf8("line\nsecond \xC3\xA9 line\nthi"));
  // The same range with anchor and caret swapped: the copied text runs in document order whichever
  // end was set first.
  view_->SetSelection({2, 3}, {0, 6});
  EXPECT_EQ(view_->SelectedText(), QString::fromUtf8("line\nsecond \xC3\xA9 line\nthi"));
  view_->CopyToClipboard();
  EXPECT_EQ(QApplication::clipboard()->text(),
            QString::fromUtf8("line\nsecond \xC3\xA9 line\nthi"));

  // The line is ten bytes long and 0xFF is not valid UTF-8, so that single byte is copied as the
  // replacement character.
  view_->SetSelection({3, 0}, {3, 10});
  EXPECT_EQ(view_->SelectedText(), QString::fromUtf8("bad \xEF\xBF\xBD byte"));
  // A tab is copied as a tab, although the view draws it as a replacement character.
  view_->SetSelection({4, 0}, {4, 3});
  EXPECT_EQ(view_->SelectedText(), "a\tb");
}

TEST_F(MemoViewTest, CtrlASelectsEverythingAndCtrlCCopiesIt) {
  AddLines({"BMP File Name = /x.bmp", "", "0xFF, 0x03, "});
  // Emptied first so that text left by an earlier copy cannot satisfy the last check.
  QApplication::clipboard()->clear();
  QTest::keyClick(view_.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(view_->SelectedText(), AllText());
  QTest::keyClick(view_.get(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), AllText());
}

// One key press: the selection starts collapsed at `from`, and afterwards caret and anchor are
// compared separately. Without Shift the two end up equal; with Shift the anchor stays at `from`.
struct KeyCase {
  const char* what;
  TextPosition from;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  TextPosition caret;
  TextPosition anchor;
};

TEST_F(MemoViewTest, KeysMoveTheCaretAndShiftExtendsTheSelection) {
  // Wide enough that none of the three lines wraps, so Home and End reach the ends of whole lines.
  SetTextArea(600, 5);
  AddLines({"first line", "second \xC3\xA9 line", "third"});
  // Offsets count bytes. The accented character sits at bytes 7 and 8 of the second line, so one
  // step right goes from 7 to 9, and that line ends at 14.
  const std::vector<KeyCase> cases = {
      {"right", {0, 0}, Qt::Key_Right, Qt::NoModifier, {0, 1}, {0, 1}},
      {"right over a two-byte character", {1, 7}, Qt::Key_Right, Qt::NoModifier, {1, 9}, {1, 9}},
      {"left over a two-byte character", {1, 9}, Qt::Key_Left, Qt::NoModifier, {1, 7}, {1, 7}},
      {"left at a line's start", {1, 0}, Qt::Key_Left, Qt::NoModifier, {0, 10}, {0, 10}},
      {"right at a line's end", {0, 10}, Qt::Key_Right, Qt::NoModifier, {1, 0}, {1, 0}},
      {"word right", {0, 0}, Qt::Key_Right, Qt::ControlModifier, {0, 6}, {0, 6}},
      {"word left", {0, 10}, Qt::Key_Left, Qt::ControlModifier, {0, 6}, {0, 6}},
      {"home", {1, 5}, Qt::Key_Home, Qt::NoModifier, {1, 0}, {1, 0}},
      {"end", {1, 5}, Qt::Key_End, Qt::NoModifier, {1, 14}, {1, 14}},
      {"start of text", {2, 3}, Qt::Key_Home, Qt::ControlModifier, {0, 0}, {0, 0}},
      {"end of text", {0, 3}, Qt::Key_End, Qt::ControlModifier, {2, 5}, {2, 5}},
      {"down", {0, 0}, Qt::Key_Down, Qt::NoModifier, {1, 0}, {1, 0}},
      {"up", {2, 0}, Qt::Key_Up, Qt::NoModifier, {1, 0}, {1, 0}},
      {"shift extends", {0, 2}, Qt::Key_Right, Qt::ShiftModifier, {0, 3}, {0, 2}},
      {"shift extends by words",
       {0, 0},
       Qt::Key_End,
       Qt::ShiftModifier | Qt::ControlModifier,
       {2, 5},
       {0, 0}},
  };
  for (const KeyCase& c : cases) {
    // Starting each case from a collapsed selection keeps it independent of where the previous key
    // left the caret.
    view_->SetSelection(c.from, c.from);
    QTest::keyClick(view_.get(), c.key, c.modifiers);
    EXPECT_EQ(view_->Caret(), c.caret) << c.what;
    EXPECT_EQ(view_->Anchor(), c.anchor) << c.what;
  }
}

TEST_F(MemoViewTest, EndOnAWrappedScreenLineStaysOnIt) {
  WrapEveryTenCells();
  AddLines({Row(25)});
  view_->SetSelection({0, 0}, {0, 0});
  QTest::keyClick(view_.get(), Qt::Key_End);
  // Offset 60 is already the start of the next screen line, so End stops before the last
  // character, at 59.
  EXPECT_EQ(view_->Caret(), (TextPosition{0, 59}));
  QTest::keyClick(view_.get(), Qt::Key_Down);
  // Bytes 60 to 119 make up the second screen line, so dividing by 60 must give 1 wherever in it
  // the caret lands.
  EXPECT_EQ(view_->Caret().offset / 60, 1u) << "down from the end of a screen line skipped one";
}

TEST_F(MemoViewTest, PageKeysAndCtrlEndScrollTheView) {
  WrapEveryTenCells(6);
  for (int i = 0; i < 100; ++i) lines_.Add("line " + std::to_string(i));
  view_->SetSelection({0, 0}, {0, 0});
  // With six whole rows showing, a page is six lines: both the top line and the caret go from 0 to
  // 6.
  QTest::keyClick(view_.get(), Qt::Key_PageDown);
  EXPECT_EQ(view_->TopVisualLine(), 6);
  EXPECT_EQ(view_->Caret().line, 6);
  QTest::keyClick(view_.get(), Qt::Key_PageUp);
  EXPECT_EQ(view_->TopVisualLine(), 0);
  QTest::keyClick(view_.get(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(view_->TopVisualLine(), 100 - 6);
  EXPECT_EQ(view_->verticalScrollBar()->value(), 100 - 6);
}

TEST_F(MemoViewTest, TheWheelAndTheScrollBarMoveTheView) {
  WrapEveryTenCells(6);
  for (int i = 0; i < 100; ++i) lines_.Add("line " + std::to_string(i));
  // An angle delta of -120 is one notch of an ordinary wheel towards the user, which should scroll
  // by the number of lines set in the application.
  QWheelEvent down(QPointF(10, 10), view_->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                   QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view_->viewport(), &down);
  EXPECT_EQ(view_->TopVisualLine(), QApplication::wheelScrollLines());
  view_->verticalScrollBar()->setValue(57);
  EXPECT_EQ(view_->TopVisualLine(), 57);
  EXPECT_EQ(view_->PositionAt(QPoint(kMargin, 1)).line, 57);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // Qt separates the button that caused an event from those held during it: a move has no causing
  // button, and a release of the only button leaves none held.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, modifiers);
  QApplication::sendEvent(widget, &event);
}

TEST_F(MemoViewTest, TheMouseSelectsByDraggingDoubleClickingAndShiftClicking) {
  SetTextArea(600, 5);
  AddLines({"0xAB, 0xCD, 0xEF, "});
  QFont plain = view_->font();
  plain.setKerning(false);
  const QFontMetricsF metrics(plain);
  // The x of the boundary just after `text`, so a click there lands between two characters.
  const auto xBefore = [&](const char* text) { return kMargin + metrics.horizontalAdvance(text); };
  QWidget* viewport = view_->viewport();
  const qreal y = 3;

  SendMouse(viewport, QEvent::MouseButtonPress, {kMargin + 1.0, y}, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseMove, {xBefore("0xAB, 0xCD"), y}, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, {xBefore("0xAB, 0xCD"), y}, Qt::NoButton);
  EXPECT_EQ(view_->SelectedText(), "0xAB, 0xCD");

  SendMouse(viewport, QEvent::MouseButtonPress, {xBefore("0xAB, 0x"), y}, Qt::LeftButton);
  SendMouse(viewport, QEvent::MouseButtonRelease, {xBefore("0xAB, 0x"), y}, Qt::NoButton);
  // The plain click before this put the anchor at byte 8; Shift keeps it there and moves the caret
  // to byte 14, which selects "CD, 0x".
  SendMouse(viewport, QEvent::MouseButtonPress, {xBefore("0xAB, 0xCD, 0x"), y}, Qt::LeftButton,
            Qt::ShiftModifier);
  SendMouse(viewport, QEvent::MouseButtonRelease, {xBefore("0xAB, 0xCD, 0x"), y}, Qt::NoButton);
  EXPECT_EQ(view_->SelectedText(), "CD, 0x");

  // One pixel past the boundary puts the click inside the D. The word taken is the whole hex
  // number, without the comma and space.
  SendMouse(viewport, QEvent::MouseButtonDblClick, {xBefore("0xAB, 0xC") + 1, y}, Qt::LeftButton);
  EXPECT_EQ(view_->SelectedText(), "0xCD");
}

QImage Rendered(vcl::MemoView& view) {
  view.clearFocus();  // no caret or focus frame in the picture
  return view.viewport()->grab().toImage();
}

TEST_F(MemoViewTest, BytesThatAreNotUtf8AreShownAsReplacementCharacters) {
  SetTextArea(300, 3);
  const std::string replacement = "\xEF\xBF\xBD";
  struct Case {
    std::string bytes;
    std::string shownAs;
  };
  // A broken sequence gives one replacement per stray byte, so the cut-off three-byte character
  // before the x shows two. The literal with 0xFF is split because the b would otherwise be read
  // as part of the hex escape, and the NUL case needs its length spelled out.
  const std::vector<Case> cases = {
      {"a\xFF"
       "b",
       "a" + replacement + "b"},
      {"cut \xC3", "cut " + replacement},
      {"\xE2\x82x", replacement + replacement + "x"},
      {"tab\there", "tab" + replacement + "here"},
      {std::string("nul\0!", 5), "nul" + replacement + "!"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
  };
  vcl::TStrings otherLines;
  const std::unique_ptr<vcl::MemoView> other = ShownView(otherLines);
  // Both views need the same size, because the pictures are compared whole.
  other->resize(view_->size());
  for (const Case& c : cases) {
    lines_.Clear();
    lines_.Add(c.bytes);
    otherLines.Clear();
    otherLines.Add(c.shownAs);
    EXPECT_EQ(Rendered(*view_), Rendered(*other)) << testing::PrintToString(c.bytes);
    EXPECT_EQ(lines_.Strings(0), c.bytes) << "showing a line changed its bytes";
  }
  // A counter-check: if the pictures came out blank or the bad byte were simply left out, this
  // pair would look equal too.
  otherLines.Clear();
  otherLines.Add("ab");
  lines_.Clear();
  lines_.Add(
      "a\xFF"
      "b");
  EXPECT_NE(Rendered(*view_), Rendered(*other)) << "different text rendered alike";
}

TEST_F(MemoViewTest, ContextMenuOffersCopyAndSelectAll) {
  AddLines({"one", "two"});
  QStringList offered;
  std::vector<bool> enabled;
  // The menu holds up the event that opens it until it closes, so the answer is queued beforehand
  // and runs in the menu's own event loop.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      offered << action->text();
      enabled.push_back(action->isEnabled());
    }
    // The last entry is Select All. Closing the menu afterwards lets the sendEvent call below
    // return.
    menu->actions().last()->trigger();
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          view_->viewport()->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(view_->viewport(), &event);
  EXPECT_EQ(offered, (QStringList{"&Copy", "Select &All"}));
  // Nothing was selected when the menu opened, so Copy was disabled at that moment.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
  EXPECT_EQ(view_->SelectedText(), "one\ntwo");
}

TEST_F(MemoViewTest, TabMovesTheFocusAndAFrameShowsIt) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  // The layout hands this view to the window, which deletes it. It shares lines_ with the
  // fixture's view; the list outlives both.
  auto* view = new vcl::MemoView(lines_);
  auto* next = new QLineEdit;
  layout->addWidget(view);
  layout->addWidget(next);
  window.show();
  window.activateWindow();
  // Keyboard focus is only given within an active window, so the focus checks would fail without
  // this wait.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  next->setFocus();
  // The line edit is last in the tab order, so Tab wraps round to the view.
  QTest::keyClick(next, Qt::Key_Tab);
  EXPECT_TRUE(view->hasFocus());
  // Samples the left edge halfway down, where an empty list draws no text, so only the focus frame
  // can change the colour.
  const auto edgeColour = [view] {
    return view->viewport()->grab().toImage().pixelColor(0, view->viewport()->height() / 2);
  };
  EXPECT_EQ(edgeColour(), view->palette().color(QPalette::Highlight)) << "no focus frame";
  QTest::keyClick(view, Qt::Key_Tab);
  EXPECT_TRUE(next->hasFocus());
  EXPECT_EQ(edgeColour(), view->palette().color(QPalette::Base));
}

TEST_F(MemoViewTest, ALargerFontWrapsSooner) {
  WrapEveryTenCells();
  AddLines({Row(100)});
  const std::int64_t small = view_->VisualLineCount();
  view_->setFont(ListingFont(24));
  // Doubling the font size roughly halves the cells per screen line, so 10 screen lines should
  // become about 20; the -1 leaves room for widths that do not scale exactly.
  EXPECT_GE(view_->VisualLineCount(), 2 * small - 1);
}

}  // namespace
}  // namespace vcl_test
