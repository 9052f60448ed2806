/*
 * Builds a status bar aligned to the bottom, fills its panels from a form description and paints
 * them as sunken frames. Panels from a description replace the stored list, and Paint walks that
 * list from left to right, or draws a single frame when SimplePanel is set. Resizing keeps the
 * grip in the bottom right corner.
 */
#include "vcl/controls/status_bar.h"

#include <QPainter>
#include <QSizeGrip>

#include "vcl/components/property_table.h"
#include "vcl/controls/painted_widget.h"

namespace vcl {

namespace {

const PropertyTable<TStatusPanel>& PanelProperties() {
  static const PropertyTable<TStatusPanel> table{
      {"Width", [](TStatusPanel& panel, const DfmValue& value,
                   PropertyContext& context) { panel.Width = context.As<int>(value); }},
  };
  return table;
}

void DrawSunkenFrame(QPainter& painter, const QRect& frame) {
  painter.setPen(ToQColor(clBtnShadow));
  painter.drawLine(frame.topLeft(), frame.topRight());
  painter.drawLine(frame.topLeft(), frame.bottomLeft());
  painter.setPen(ToQColor(clBtnHighlight));
  painter.drawLine(frame.bottomLeft(), frame.bottomRight());
  painter.drawLine(frame.topRight(), frame.bottomRight());
}

}  // namespace

TStatusBar::TStatusBar(TComponent* owner)
    : TWinControl(owner, new PaintedWidget(HostOf(owner)), Background::Filled, clBtnFace),
      grip_(new QSizeGrip(Widget())) {
  static_cast<PaintedWidget*>(Widget())->SetPaint([this](QPainter& painter) { Paint(painter); });
  SetBounds(0, 0, 100, 19);
  SetAlign(TAlign::alBottom);
}

const ComponentProperties& TStatusBar::Properties() const {
  static const ComponentProperties table(
      TWinControl::Table(),
      {
          {"SimplePanel", Setter(&TStatusBar::SetSimplePanel)},
          {"Panels",
           [](TComponent& component, const DfmValue& value, PropertyContext& context) {
             auto& bar = static_cast<TStatusBar&>(component);
             // The value describes the full list, so panels from an earlier assignment must not
             // stay in front of the new ones.
             bar.panels_.clear();
             for (const DfmItem& item : context.Items(value)) {
               // The reference stays valid while the item's properties are applied, because the
               // vector grows again only with the next item.
               TStatusPanel& panel = bar.panels_.emplace_back();
               for (const DfmProperty& property : item.properties) {
                 PanelProperties().Apply(panel, property, *context.ForItem(property));
               }
             }
             bar.Widget()->update();
           }},
      });
  return table;
}

void TStatusBar::SetSimplePanel(bool simple) {
  simplePanel_ = simple;
  Widget()->update();
}

void TStatusBar::Resized() {
  TWinControl::Resized();
  // The grip keeps its preferred size; only its position follows the bar.
  const QSize grip = grip_->sizeHint();
  grip_->setGeometry(Width() - grip.width(), Height() - grip.height(), grip.width(), grip.height());
}

void TStatusBar::Paint(QPainter& painter) const {
  // Each panel's frame leaves a two-pixel gap to the next and a pixel above.
  const int top = 2;
  const int height = Height() - top;
  if (simplePanel_) {
    DrawSunkenFrame(painter, QRect(0, top, Width() - 1, height - 1));
    return;
  }
  int left = 0;
  for (const TStatusPanel& panel : panels_) {
    // The step to the next panel is the full Width, the frame two pixels less: at Width 50 it
    // covers columns 0 to 47 and the next one starts at 50. With the initial bar height of 19 it
    // covers rows 2 to 17.
    const QRect frame(left, top, panel.Width - 2, height - 1);
    DrawSunkenFrame(painter, frame);
    left += panel.Width;
  }
}

}  // namespace vcl
