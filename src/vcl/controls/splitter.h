#pragma once

#include <QPoint>
#include <QPointer>

#include "vcl/controls/controls.h"

class QMouseEvent;
class QWidget;

namespace vcl {

// The size a pane gets when the splitter beside it is dropped `delta` pixels
// further from the pane's edge. The pane on the other side keeps at least
// `minSize`; a pane that would keep `minSize` or less snaps shut to 0.
int SplitPaneSize(int paneSize, int otherSideSize, int delta, int minSize);

// A bar that resizes the control aligned before it (to its left for
// alLeft, above it for alTop). While it is dragged a hatched line shows where
// it will go; the pane is resized when the mouse button is released.
class TSplitter : public TControl {
 public:
  static constexpr int kMinSize = 30;

  explicit TSplitter(TComponent* owner);

  bool Dragging() const { return pane_ != nullptr; }
  // The hatched line shown while dragging.
  const QWidget* PatternLine() const { return line_; }

 private:
  class Bar;

  void Press(const QPoint& globalPos);
  void Move(const QPoint& globalPos);
  void Release(const QPoint& globalPos);
  TControl* ResizedPane() const;
  bool Vertical() const { return Align() == TAlign::alTop; }
  int SizeOf(const TControl& pane) const;
  // The pane's size if the splitter were dropped at `globalPos`.
  int NewSize(const QPoint& globalPos) const;
  void ShowLine(int paneSize);

  TControl* pane_ = nullptr;  // while dragging
  int startSize_ = 0;
  int otherSide_ = 0;
  QPoint start_;
  QPointer<QWidget> line_;
};

}  // namespace vcl
