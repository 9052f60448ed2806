#include "vcl/controls/splitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>

#include "vcl/controls/painted_widget.h"

namespace vcl {

int SplitPaneSize(int paneSize, int otherSideSize, int delta, int minSize) {
  int size = std::min(paneSize + delta, paneSize + otherSideSize - minSize);
  if (size <= minSize) size = 0;
  return size;
}

// The splitter's widget: hands its mouse to the splitter.
class TSplitter::Bar : public QWidget {
 public:
  Bar(TSplitter& splitter, QWidget* parent) : QWidget(parent), splitter_(splitter) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) splitter_.Press(event->globalPosition().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    splitter_.Move(event->globalPosition().toPoint());
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) splitter_.Release(event->globalPosition().toPoint());
  }

 private:
  TSplitter& splitter_;
};

TSplitter::TSplitter(TComponent* owner)
    : TControl(owner, new Bar(*this, HostOf(owner)), Background::Filled, clBtnFace) {
  SetBounds(0, 0, 3, 100);
  SetAlign(TAlign::alLeft);
  SetCursor(TCursor::crHSplit);
}

int TSplitter::SizeOf(const TControl& pane) const {
  return Vertical() ? pane.Height() : pane.Width();
}

// The control aligned to the same edge just before the splitter in the
// alignment order, which it stands against. Matching edges would not do: a
// pane dragged shut ends where the control before it ends, so both would
// match.
TControl* TSplitter::ResizedPane() const {
  if (Parent() == nullptr || (Align() != TAlign::alLeft && Align() != TAlign::alTop)) {
    return nullptr;
  }
  TControl* before = nullptr;
  for (TControl* control : Parent()->Controls()) {
    if (control == this) return before;
    if (control->Align() == Align() && control->Visible()) before = control;
  }
  return nullptr;
}

void TSplitter::Press(const QPoint& globalPos) {
  pane_ = ResizedPane();
  if (pane_ == nullptr) return;
  start_ = globalPos;
  startSize_ = SizeOf(*pane_);
  // The free space beyond the splitter reaches to the first control aligned
  // against the far edge, or to the edge itself.
  const QRect area = Parent()->AlignRect();
  int limit = Vertical() ? area.y() + area.height() : area.x() + area.width();
  const TAlign farSide = Vertical() ? TAlign::alBottom : TAlign::alRight;
  for (TControl* control : Parent()->Controls()) {
    if (control->Align() == farSide && control->Visible()) {
      limit = std::min(limit, Vertical() ? control->Top() : control->Left());
    }
  }
  otherSide_ = limit - (Vertical() ? Top() + Height() : Left() + Width());
  ShowLine(startSize_);
}

int TSplitter::NewSize(const QPoint& globalPos) const {
  const QPoint moved = globalPos - start_;
  return SplitPaneSize(startSize_, otherSide_, Vertical() ? moved.y() : moved.x(), kMinSize);
}

void TSplitter::Move(const QPoint& globalPos) {
  if (pane_ != nullptr) ShowLine(NewSize(globalPos));
}

void TSplitter::Release(const QPoint& globalPos) {
  if (pane_ == nullptr) return;
  TControl* pane = pane_;
  pane_ = nullptr;
  line_->hide();
  const int size = NewSize(globalPos);
  if (Vertical()) {
    pane->SetHeight(size);
  } else {
    pane->SetWidth(size);
  }
}

void TSplitter::ShowLine(int paneSize) {
  if (line_ == nullptr) {
    auto* line = new PaintedWidget(Parent()->ClientWidget());
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->SetPaint([line](QPainter& painter) {
      painter.fillRect(line->rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    });
    line_ = line;
  }
  const QRect pane = pane_->BoundsRect();
  QRect bar = BoundsRect();
  if (Vertical()) {
    bar.moveTop(pane.y() + paneSize);
  } else {
    bar.moveLeft(pane.x() + paneSize);
  }
  line_->setGeometry(bar);
  line_->raise();
  line_->show();
}

}  // namespace vcl
