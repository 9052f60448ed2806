/*
 * Runs the stored paint function when the widget repaints; without one it draws nothing.
 */
#include "vcl/controls/painted_widget.h"

#include <QPainter>

namespace vcl {

void PaintedWidget::paintEvent(QPaintEvent*) {
  if (!paint_) return;
  QPainter painter(this);
  paint_(painter);
}

}  // namespace vcl
