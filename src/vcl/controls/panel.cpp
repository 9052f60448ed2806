/*
 * Draws a panel's bevel and centred caption through a paint function handed to its PaintedWidget.
 * The setters store a value and ask for a repaint, and Paint later reads what they stored. The
 * bevel also insets the rectangle that aligned children fill, so changing it realigns them as
 * well.
 */
#include "vcl/controls/panel.h"

#include <QPainter>

#include "vcl/components/property_table.h"
#include "vcl/controls/painted_widget.h"

namespace vcl {

namespace {

constexpr int kBevelWidth = 1;

}  // namespace

TPanel::TPanel(TComponent* owner)
    : TWinControl(owner, new PaintedWidget(HostOf(owner)), Background::Filled, clBtnFace) {
  static_cast<PaintedWidget*>(Widget())->SetPaint([this](QPainter& painter) { Paint(painter); });
}

const ComponentProperties& TPanel::Properties() const {
  // Built once, on the first call, and shared by the panels; it extends TWinControl's table with
  // the panel's own properties.
  static const ComponentProperties table(TWinControl::Table(),
                                         {
                                             {"BevelOuter", Setter(&TPanel::SetBevelOuter)},
                                             {"Caption", Setter(&TPanel::SetCaption)},
                                         });
  return table;
}

void TPanel::SetBevelOuter(TBevelCut bevel) {
  bevelOuter_ = bevel;
  AlignControls();
  Widget()->update();
}

void TPanel::SetCaption(const std::string& caption) {
  caption_ = caption;
  Widget()->update();
}

QRect TPanel::AlignRect() const {
  const QRect client = TWinControl::AlignRect();
  if (bevelOuter_ == TBevelCut::bvNone) return client;
  // A client area of 100 by 50 leaves 98 by 48 for the aligned children.
  return client.adjusted(kBevelWidth, kBevelWidth, -kBevelWidth, -kBevelWidth);
}

void TPanel::Paint(QPainter& painter) const {
  const QRect edge = Widget()->rect();
  if (bevelOuter_ != TBevelCut::bvNone && !edge.isEmpty()) {
    // A raised edge (and the blank "space" edge, drawn the same) is light on
    // the top and left, dark on the bottom and right; a lowered one the
    // other way round.
    const bool lowered = bevelOuter_ == TBevelCut::bvLowered;
    const QColor light = ToQColor(clBtnHighlight);
    const QColor dark = ToQColor(clBtnShadow);
    painter.setPen(lowered ? dark : light);
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    // The second pen draws last, so it also takes the two corners both pairs of lines share: top
    // right and bottom left.
    painter.setPen(lowered ? light : dark);
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
  }
  if (!caption_.empty()) {
    painter.setPen(ToQColor(Font().Color));
    painter.drawText(edge, Qt::AlignCenter, QString::fromLocal8Bit(caption_));
  }
}

}  // namespace vcl
