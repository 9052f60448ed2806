#include "vcl/text/memo_view.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

#include "vcl/text/memo_scroll_scale.h"
#include "vcl/text/memo_text_units.h"

namespace vcl {
namespace {

// Blank space between the frame and the text on the left and the right.
constexpr int kMarginPixels = 2;
// How far one click on a sideways arrow of the scroll bar moves.
constexpr int kHorizontalStepPixels = 20;

// Kerning and shaping would make a run of text narrower or wider than the sum
// of its characters; without them what is measured is what is drawn.
QFont DrawFontFrom(QFont font) {
  font.setKerning(false);
  font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::PreferNoShaping));
  return font;
}

void AppendCodePoint(QString& text, char32_t codePoint) {
  if (QChar::requiresSurrogates(codePoint)) {
    text.append(QChar(QChar::highSurrogate(codePoint)));
    text.append(QChar(QChar::lowSurrogate(codePoint)));
  } else {
    text.append(QChar(static_cast<char16_t>(codePoint)));
  }
}

GlyphAdvances AdvancesFor(const QFont& font) {
  const QFontMetricsF metrics(font);
  return GlyphAdvances([metrics](char32_t codePoint) {
    QString text;
    AppendCodePoint(text, codePoint);
    return static_cast<Fixed>(std::llround(metrics.horizontalAdvance(text) * kFixedPerPixel));
  });
}

qreal ToPixels(Fixed x) { return static_cast<qreal>(x) / kFixedPerPixel; }

TextPosition EndOf(const TStrings& lines) {
  if (lines.Count() == 0) return {};
  return {lines.Count() - 1, lines.Strings(lines.Count() - 1).size()};
}

bool IsSpace(std::string_view text, std::size_t pos) {
  return ClassOfByte(static_cast<unsigned char>(text[pos])) == CharClass::Space;
}

// Word steps go to the start of the next word, or back to the start of this
// or the previous one, crossing line ends like any other space.
TextPosition WordRight(const TStrings& lines, TextPosition position) {
  const std::string_view text = lines.Strings(position.line);
  std::size_t offset = position.offset;
  if (offset >= text.size()) {
    return position.line + 1 < lines.Count() ? TextPosition{position.line + 1, 0} : position;
  }
  if (!IsSpace(text, offset)) offset = RunEnd(text, offset);
  if (offset < text.size() && IsSpace(text, offset)) offset = RunEnd(text, offset);
  return {position.line, offset};
}

TextPosition WordLeft(const TStrings& lines, TextPosition position) {
  if (position.offset == 0) {
    if (position.line == 0) return position;
    return {position.line - 1, lines.Strings(position.line - 1).size()};
  }
  const std::string_view text = lines.Strings(position.line);
  std::size_t offset = position.offset;
  if (IsSpace(text, offset - 1)) offset = RunStart(text, offset);
  if (offset > 0) offset = RunStart(text, offset);
  return {position.line, offset};
}

}  // namespace

MemoView::MemoView(TStrings& lines, QWidget* parent)
    : QAbstractScrollArea(parent),
      lines_(lines),
      generation_(lines.Generation()),
      drawFont_(DrawFontFrom(font())),
      advances_(AdvancesFor(drawFont_)),
      index_(lines) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  subscription_ = lines_.OnChange([this] { LinesChanged(); });
  TakeLineMetrics();
  Relayout(WrapMode::Word);
}

void MemoView::SetWrap(WrapMode mode) {
  if (mode == index_.Mode()) return;
  scrollX_ = 0;
  Relayout(mode);
}

int MemoView::VisibleRows() const { return std::max(1, viewport()->height() / lineHeight_); }

void MemoView::ScrollToVisualLine(std::int64_t index) { SetTop(index); }

void MemoView::SetSelection(TextPosition anchor, TextPosition caret) {
  anchor_ = ClampToText(anchor);
  caret_ = ClampToText(caret);
  goalX_.reset();
  viewport()->update();
}

void MemoView::SelectAll() { SetSelection({}, EndOf(lines_)); }

QString MemoView::SelectedText() const {
  const auto [first, last] = std::minmax(anchor_, caret_);
  if (first == last) return {};
  QString text;
  for (int line = first.line; line <= last.line; ++line) {
    const std::string_view bytes = lines_.Strings(line);
    const std::size_t from = line == first.line ? first.offset : 0;
    const std::size_t to = line == last.line ? last.offset : bytes.size();
    text += QString::fromUtf8(bytes.data() + from, static_cast<qsizetype>(to - from));
    if (line != last.line) text += QLatin1Char('\n');
  }
  return text;
}

void MemoView::CopyToClipboard() const {
  if (HasSelection()) QGuiApplication::clipboard()->setText(SelectedText());
}

TextPosition MemoView::PositionAt(QPoint pos) const {
  if (index_.VisualCount() == 0) return {};
  const std::int64_t row = pos.y() >= 0 ? pos.y() / lineHeight_ : -1 - (-pos.y() - 1) / lineHeight_;
  const std::int64_t visualIndex =
      std::clamp<std::int64_t>(top_ + row, 0, index_.VisualCount() - 1);
  const VisualLine visual = index_.Visual(visualIndex);
  const Fixed x = (scrollX_ + pos.x() - kMarginPixels) * kFixedPerPixel;
  return {visual.line, OffsetAtX(visual, x)};
}

void MemoView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().brush(QPalette::Base));
  painter.setFont(drawFont_);

  const auto [selectionBegin, selectionEnd] = std::minmax(anchor_, caret_);
  const int firstRow = std::max(0, event->rect().top() / lineHeight_);
  const int lastRow = event->rect().bottom() / lineHeight_;
  for (int row = firstRow; row <= lastRow; ++row) {
    const std::int64_t visualIndex = top_ + row;
    if (visualIndex >= index_.VisualCount()) break;
    PaintLine(painter, index_.Visual(visualIndex), row * lineHeight_, selectionBegin, selectionEnd);
  }

  if (hasFocus()) {
    PaintCaret(painter);
    // A frame in the highlight colour shows where the keyboard goes.
    painter.setPen(palette().color(QPalette::Highlight));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
  }
}

void MemoView::PaintLine(QPainter& painter, const VisualLine& visual, int y,
                         TextPosition selectionBegin, TextPosition selectionEnd) const {
  const std::string_view text = lines_.Strings(visual.line);
  const Fixed viewLeft = (scrollX_ - kMarginPixels) * kFixedPerPixel;
  const Fixed viewRight = viewLeft + viewport()->width() * kFixedPerPixel;
  const std::size_t selectedFrom = visual.line > selectionBegin.line    ? 0
                                   : visual.line == selectionBegin.line ? selectionBegin.offset
                                                                        : text.size() + 1;
  const std::size_t selectedTo = visual.line < selectionEnd.line    ? text.size() + 1
                                 : visual.line == selectionEnd.line ? selectionEnd.offset
                                                                    : 0;

  PenPosition pen = index_.Mode() == WrapMode::Word ? PenPosition{visual.begin, 0}
                                                    : index_.PenBeforeX(visual.line, viewLeft);
  while (pen.offset < visual.end) {
    const GlyphAdvances::Step step = advances_.At(text, pen.offset);
    if (pen.x + step.advance > viewLeft) break;
    pen.x += step.advance;
    pen.offset += step.length;
  }

  QString run;
  Fixed runX = pen.x;
  bool runSelected = false;
  const auto flush = [&](Fixed endX) {
    if (run.isEmpty()) return;
    const qreal left = ToPixels(runX - viewLeft);
    if (runSelected) {
      painter.fillRect(QRectF(left, y, ToPixels(endX - runX), lineHeight_),
                       palette().brush(QPalette::Highlight));
    }
    painter.setPen(palette().color(runSelected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(QPointF(left, y + ascent_), run);
    run.clear();
  };
  while (pen.offset < visual.end && pen.x < viewRight) {
    const bool selected = pen.offset >= selectedFrom && pen.offset < selectedTo;
    if (selected != runSelected) {
      flush(pen.x);
      runX = pen.x;
      runSelected = selected;
    }
    const GlyphAdvances::Step step = advances_.At(text, pen.offset);
    AppendCodePoint(run, DecodeDisplayUnit(text, pen.offset).codePoint);
    pen.x += step.advance;
    pen.offset += step.length;
  }
  flush(pen.x);
}

void MemoView::PaintCaret(QPainter& painter) const {
  qreal x = kMarginPixels;
  std::int64_t row = 0;
  if (index_.VisualCount() > 0) {
    const std::int64_t visualIndex = index_.VisualOf(caret_);
    row = visualIndex - top_;
    x = ToPixels(XOf(index_.Visual(visualIndex), caret_.offset) -
                 (scrollX_ - kMarginPixels) * kFixedPerPixel);
  }
  if (row < 0 || row >= VisibleRows() + 1) return;
  const qreal top = static_cast<qreal>(row * lineHeight_);
  painter.setPen(palette().color(QPalette::Text));
  painter.drawLine(QPointF(x, top), QPointF(x, top + lineHeight_ - 1));
}

void MemoView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  if (index_.Mode() == WrapMode::Word && WrapWidth() != index_.Width()) {
    Relayout(index_.Mode());
  } else {
    SetTop(top_);
    SyncScrollBars();
  }
}

void MemoView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) FontChanged();
}

void MemoView::scrollContentsBy(int dx, int dy) {
  if (syncingScrollBars_) return;
  if (dy != 0) {
    top_ = ScrollScale(MaxTop()).FromBar(verticalScrollBar()->value());
    RememberTopText();
  }
  if (dx != 0) scrollX_ = ScrollScale(MaxScrollX()).FromBar(horizontalScrollBar()->value());
  viewport()->update();
}

void MemoView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    CopyToClipboard();
  } else if (event == QKeySequence::SelectAll) {
    SelectAll();
  } else if (!HandleNavigationKey(*event)) {
    event->ignore();
  }
}

bool MemoView::HandleNavigationKey(const QKeyEvent& event) {
  if (lines_.Count() == 0) return false;
  const Extend extend = event.modifiers() & Qt::ShiftModifier ? Extend::Select : Extend::Move;
  const bool byWord = event.modifiers() & Qt::ControlModifier;
  const std::string_view text = lines_.Strings(caret_.line);
  const VisualLine visual = index_.Visual(index_.VisualOf(caret_));
  TextPosition target = caret_;
  switch (event.key()) {
    case Qt::Key_Left:
      if (byWord) {
        target = WordLeft(lines_, caret_);
      } else if (caret_.offset > 0) {
        target.offset = PreviousUnitStart(text, caret_.offset);
      } else if (caret_.line > 0) {
        target = {caret_.line - 1, lines_.Strings(caret_.line - 1).size()};
      }
      break;
    case Qt::Key_Right:
      if (byWord) {
        target = WordRight(lines_, caret_);
      } else if (caret_.offset < text.size()) {
        target.offset += DecodeDisplayUnit(text, caret_.offset).length;
      } else if (caret_.line + 1 < lines_.Count()) {
        target = {caret_.line + 1, 0};
      }
      break;
    case Qt::Key_Up: MoveVertically(-1, extend); return true;
    case Qt::Key_Down: MoveVertically(1, extend); return true;
    case Qt::Key_PageUp:
      SetTop(top_ - VisibleRows());
      MoveVertically(-VisibleRows(), extend);
      return true;
    case Qt::Key_PageDown:
      SetTop(top_ + VisibleRows());
      MoveVertically(VisibleRows(), extend);
      return true;
    case Qt::Key_Home:
      target = byWord ? TextPosition{} : TextPosition{visual.line, visual.begin};
      break;
    case Qt::Key_End:
      target = byWord ? EndOf(lines_) : TextPosition{visual.line, LastCaretOffset(visual)};
      break;
    default: return false;
  }
  goalX_.reset();
  MoveCaret(target, extend);
  return true;
}

void MemoView::MoveVertically(std::int64_t rows, Extend extend) {
  const std::int64_t from = index_.VisualOf(caret_);
  const Fixed goal = goalX_.value_or(XOf(index_.Visual(from), caret_.offset));
  const std::int64_t to = std::clamp<std::int64_t>(from + rows, 0, index_.VisualCount() - 1);
  const VisualLine visual = index_.Visual(to);
  MoveCaret({visual.line, OffsetAtX(visual, goal)}, extend);
  goalX_ = goal;
}

void MemoView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  goalX_.reset();
  MoveCaret(PositionAt(event->position().toPoint()),
            event->modifiers() & Qt::ShiftModifier ? Extend::Select : Extend::Move);
  dragging_ = true;
}

void MemoView::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return;
  MoveCaret(PositionAt(event->position().toPoint()), Extend::Select);
}

void MemoView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
}

void MemoView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  SelectWordAt(PositionAt(event->position().toPoint()));
}

void MemoView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  QAction* copy = menu.addAction(tr("&Copy"), this, [this] { CopyToClipboard(); });
  copy->setShortcut(QKeySequence::Copy);
  copy->setEnabled(HasSelection());
  menu.addSeparator();
  QAction* selectAll = menu.addAction(tr("Select &All"), this, [this] { SelectAll(); });
  selectAll->setShortcut(QKeySequence::SelectAll);
  selectAll->setEnabled(lines_.Count() > 0);
  menu.exec(event->globalPos());
}

void MemoView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void MemoView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void MemoView::LinesChanged() {
  if (lines_.Generation() != generation_) {
    generation_ = lines_.Generation();
    top_ = 0;
    topText_ = {};
    scrollX_ = 0;
    anchor_ = caret_ = {};
    goalX_.reset();
    dragging_ = false;
    index_.Rebuild(advances_, index_.Mode(), WrapWidth());
  } else {
    index_.Extend(advances_);
  }
  SyncScrollBars();
  viewport()->update();
}

void MemoView::FontChanged() {
  drawFont_ = DrawFontFrom(font());
  advances_ = AdvancesFor(drawFont_);
  TakeLineMetrics();
  Relayout(index_.Mode());
}

void MemoView::TakeLineMetrics() {
  const QFontMetrics metrics(drawFont_);
  lineHeight_ = std::max(1, metrics.lineSpacing());
  ascent_ = metrics.ascent();
}

void MemoView::Relayout(WrapMode mode) {
  index_.Rebuild(advances_, mode, WrapWidth());
  top_ = index_.VisualCount() > 0 ? index_.VisualOf(topText_) : 0;
  top_ = std::clamp<std::int64_t>(top_, 0, MaxTop());
  scrollX_ = std::clamp<std::int64_t>(scrollX_, 0, MaxScrollX());
  SyncScrollBars();
  viewport()->update();
}

void MemoView::RememberTopText() {
  if (top_ >= index_.VisualCount()) return;
  const VisualLine visual = index_.Visual(top_);
  topText_ = {visual.line, visual.begin};
}

Fixed MemoView::WrapWidth() const {
  return std::max(1, viewport()->width() - 2 * kMarginPixels) * kFixedPerPixel;
}

std::int64_t MemoView::MaxTop() const {
  return std::max<std::int64_t>(0, index_.VisualCount() - VisibleRows());
}

std::int64_t MemoView::MaxScrollX() const {
  if (index_.Mode() == WrapMode::Word) return 0;
  const std::int64_t widest = (index_.WidestLine() + kFixedPerPixel - 1) / kFixedPerPixel;
  return std::max<std::int64_t>(0, widest + 2 * kMarginPixels - viewport()->width());
}

void MemoView::SyncScrollBars() {
  syncingScrollBars_ = true;
  const ScrollScale vertical(MaxTop());
  verticalScrollBar()->setRange(0, vertical.BarMaximum());
  verticalScrollBar()->setPageStep(VisibleRows());
  verticalScrollBar()->setSingleStep(1);
  verticalScrollBar()->setValue(vertical.ToBar(top_));
  const ScrollScale horizontal(MaxScrollX());
  horizontalScrollBar()->setRange(0, horizontal.BarMaximum());
  horizontalScrollBar()->setPageStep(viewport()->width());
  horizontalScrollBar()->setSingleStep(kHorizontalStepPixels);
  horizontalScrollBar()->setValue(horizontal.ToBar(scrollX_));
  syncingScrollBars_ = false;
}

void MemoView::SetTop(std::int64_t top) {
  top = std::clamp<std::int64_t>(top, 0, MaxTop());
  if (top == top_) return;
  top_ = top;
  RememberTopText();
  SyncScrollBars();
  viewport()->update();
}

void MemoView::MoveCaret(TextPosition caret, Extend extend) {
  caret_ = ClampToText(caret);
  if (extend == Extend::Move) anchor_ = caret_;
  EnsureCaretVisible();
  viewport()->update();
}

void MemoView::EnsureCaretVisible() {
  if (index_.VisualCount() == 0) return;
  const std::int64_t visualIndex = index_.VisualOf(caret_);
  if (visualIndex < top_) {
    SetTop(visualIndex);
  } else if (visualIndex >= top_ + VisibleRows()) {
    SetTop(visualIndex - VisibleRows() + 1);
  }
  if (index_.Mode() == WrapMode::None) {
    const std::int64_t x = XOf(index_.Visual(visualIndex), caret_.offset) / kFixedPerPixel;
    const int textWidth = std::max(1, viewport()->width() - 2 * kMarginPixels);
    std::int64_t scrollX = scrollX_;
    if (x < scrollX) scrollX = x;
    if (x >= scrollX + textWidth) scrollX = x - textWidth + 1;
    scrollX = std::clamp<std::int64_t>(scrollX, 0, MaxScrollX());
    if (scrollX != scrollX_) {
      scrollX_ = scrollX;
      SyncScrollBars();
    }
  }
}

TextPosition MemoView::ClampToText(TextPosition position) const {
  if (lines_.Count() == 0) return {};
  position.line = std::clamp(position.line, 0, lines_.Count() - 1);
  const std::string_view text = lines_.Strings(position.line);
  position.offset = std::min(position.offset, text.size());
  return position;
}

Fixed MemoView::XOf(const VisualLine& visual, std::size_t offset) const {
  const std::string_view text = lines_.Strings(visual.line);
  PenPosition pen = index_.Mode() == WrapMode::Word ? PenPosition{visual.begin, 0}
                                                    : index_.PenBeforeOffset(visual.line, offset);
  while (pen.offset < offset && pen.offset < visual.end) {
    const GlyphAdvances::Step step = advances_.At(text, pen.offset);
    pen.x += step.advance;
    pen.offset += step.length;
  }
  return pen.x;
}

std::size_t MemoView::OffsetAtX(const VisualLine& visual, Fixed x) const {
  const std::string_view text = lines_.Strings(visual.line);
  PenPosition pen = index_.Mode() == WrapMode::Word ? PenPosition{visual.begin, 0}
                                                    : index_.PenBeforeX(visual.line, x);
  const std::size_t last = LastCaretOffset(visual);
  while (pen.offset < last) {
    const GlyphAdvances::Step step = advances_.At(text, pen.offset);
    if (pen.x + step.advance / 2 > x) break;
    pen.x += step.advance;
    pen.offset += step.length;
  }
  return pen.offset;
}

std::size_t MemoView::LastCaretOffset(const VisualLine& visual) const {
  const std::string_view text = lines_.Strings(visual.line);
  // A caret at a break is shown at the start of the next screen line, so the
  // last place on a wrapped screen line is before its last unit.
  if (visual.end == text.size() || visual.end == visual.begin) return visual.end;
  return PreviousUnitStart(text, visual.end);
}

void MemoView::SelectWordAt(TextPosition position) {
  position = ClampToText(position);
  if (lines_.Count() == 0) return;
  const std::string_view text = lines_.Strings(position.line);
  if (text.empty()) {
    SetSelection(position, position);
    return;
  }
  const std::size_t at = std::min(position.offset, text.size() - 1);
  const std::size_t begin = RunStart(text, at + 1);
  const std::size_t end = RunEnd(text, at);
  SetSelection({position.line, begin}, {position.line, end});
}

}  // namespace vcl
