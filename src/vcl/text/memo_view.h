#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "vcl/text/memo_advances.h"
#include "vcl/text/memo_wrap_index.h"
#include "vcl/text/strings.h"

class QPainter;

namespace vcl {

// A read-only view of the lines of a TStrings, made for listings of a hundred
// million characters: the text stays in the TStrings, the view keeps only
// where screen lines start, and painting touches only the visible lines.
//
// Lines are shown decoded as UTF-8; bytes that are not well-formed UTF-8, and
// control characters, appear as U+FFFD (see DisplayUnit). Nothing the view
// does changes the bytes.
//
// It relays itself out when the lines report a change (once per update
// bracket of the TStrings), appending only when lines were only appended, and
// when its width or font changes, keeping the same text at the top.
//
// Users select with the mouse (drag, double-click for a word, shift-click to
// extend) and the keyboard (arrows, Home/End, PgUp/PgDn, Ctrl for words and
// the whole text, Shift to extend), copy with Ctrl+C or the context menu, and
// select everything with Ctrl+A. `lines` must outlive every use of the view;
// destroying the view does not touch them.
class MemoView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit MemoView(TStrings& lines, QWidget* parent = nullptr);

  WrapMode Wrap() const { return index_.Mode(); }
  void SetWrap(WrapMode mode);

  std::int64_t VisualLineCount() const { return index_.VisualCount(); }
  VisualLine VisualLineAt(std::int64_t index) const { return index_.Visual(index); }
  std::int64_t TopVisualLine() const { return top_; }
  void ScrollToVisualLine(std::int64_t index);
  // Whole screen lines that fit in the view.
  int VisibleRows() const;

  TextPosition Anchor() const { return anchor_; }
  TextPosition Caret() const { return caret_; }
  bool HasSelection() const { return anchor_ != caret_; }
  void SetSelection(TextPosition anchor, TextPosition caret);
  void SelectAll();
  // The selected text decoded for the clipboard, lines joined with "\n":
  // bytes that are not UTF-8 become U+FFFD, control characters stay.
  QString SelectedText() const;
  void CopyToClipboard() const;

  // Where the point `pos` of the viewport falls in the text.
  TextPosition PositionAt(QPoint pos) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  enum class Extend { Move, Select };

  void LinesChanged();
  void FontChanged();
  void TakeLineMetrics();
  void Relayout(WrapMode mode);
  Fixed WrapWidth() const;
  std::int64_t MaxTop() const;
  std::int64_t MaxScrollX() const;
  void SyncScrollBars();
  void SetTop(std::int64_t top);
  // Scrolling by the user moves the text shown at the top; relayouts keep it.
  void RememberTopText();

  void PaintLine(QPainter& painter, const VisualLine& visual, int y, TextPosition selectionBegin,
                 TextPosition selectionEnd) const;
  void PaintCaret(QPainter& painter) const;

  bool HandleNavigationKey(const QKeyEvent& event);
  void MoveVertically(std::int64_t rows, Extend extend);
  void MoveCaret(TextPosition caret, Extend extend);
  void EnsureCaretVisible();
  void SelectWordAt(TextPosition position);
  TextPosition ClampToText(TextPosition position) const;

  // Pen position of `offset` on a screen line, and the caret offset nearest
  // to the pen position `x`.
  Fixed XOf(const VisualLine& visual, std::size_t offset) const;
  std::size_t OffsetAtX(const VisualLine& visual, Fixed x) const;
  std::size_t LastCaretOffset(const VisualLine& visual) const;

  TStrings& lines_;
  TStrings::Subscription subscription_;
  std::uint64_t generation_ = 0;
  QFont drawFont_;
  GlyphAdvances advances_;
  int lineHeight_ = 1;
  int ascent_ = 0;
  WrapIndex index_;
  std::int64_t top_ = 0;
  TextPosition topText_;
  std::int64_t scrollX_ = 0;  // pixels, without wrapping
  TextPosition anchor_;
  TextPosition caret_;
  std::optional<Fixed> goalX_;  // kept while moving up and down
  bool dragging_ = false;
  bool syncingScrollBars_ = false;
};

}  // namespace vcl
