/*
 * Draws a picture within a control's bounds, scaled and placed by three flags. FitPicture is pure
 * arithmetic; TImage gives it the current sizes at each paint, so no placement is stored that
 * could go stale. The setters and the picture's change callback only request an update, and Qt
 * later paints through the function set in the constructor.
 */
#include "vcl/controls/image.h"

#include <QPainter>
#include <QWidget>
#include <cstdint>

#include "vcl/components/property_table.h"
#include "vcl/controls/painted_widget.h"

namespace vcl {

QRect FitPicture(QSize picture, QSize view, const PictureFit& fit) {
  // This also keeps the divisions below from dividing by zero.
  if (picture.isEmpty()) return QRect();
  QSize size = picture;
  const bool larger = picture.width() > view.width() || picture.height() > view.height();
  // Proportional alone only shrinks: a 100x50 picture in a 200x200 view keeps its size, and with
  // stretch as well it becomes 200x100.
  if (fit.stretch || (fit.proportional && larger)) {
    if (fit.proportional) {
      // The side whose ratio to the view is the larger one fills the view;
      // the other follows in proportion.
      const std::int64_t pw = picture.width();
      const std::int64_t ph = picture.height();
      // Cross-multiplying compares the ratios without rounding, in 64 bits so that large sizes do
      // not overflow. For 400x300 in 200x200, 80000 >= 60000, so the width fills the view and the
      // height is 300 * 200 / 400 = 150.
      if (pw * view.height() >= ph * view.width()) {
        size = QSize(view.width(), static_cast<int>(ph * view.width() / pw));
      } else {
        size = QSize(static_cast<int>(pw * view.height() / ph), view.height());
      }
    } else {
      size = view;
    }
  }
  QPoint origin(0, 0);
  if (fit.center) {
    // The origin turns negative for an unscaled picture larger than the view: 300 wide in 200
    // starts at -50, which cuts both sides equally.
    origin = QPoint((view.width() - size.width()) / 2, (view.height() - size.height()) / 2);
  }
  return QRect(origin, size);
}

TImage::TImage(TComponent* owner)
    : TControl(owner, new PaintedWidget(HostOf(owner)), Background::Transparent, clBtnFace) {
  static_cast<PaintedWidget*>(Widget())->SetPaint([this](QPainter& painter) { Paint(painter); });
  Picture->SetOnChange([this] { Repaint(); });
}

const ComponentProperties& TImage::Properties() const {
  static const ComponentProperties table(
      TControl::Table(), {
                             {"Center", Setter(&TImage::SetCenter)},
                             {"Stretch", Setter(&TImage::SetStretch)},
                             {"Proportional", Setter(&TImage::SetProportional)},
                             {"IncrementalDisplay", Setter(&TImage::SetIncrementalDisplay)},
                         });
  return table;
}

void TImage::SetCenter(bool center) {
  fit_.center = center;
  Repaint();
}

void TImage::SetStretch(bool stretch) {
  fit_.stretch = stretch;
  Repaint();
}

void TImage::SetProportional(bool proportional) {
  fit_.proportional = proportional;
  Repaint();
}

QRect TImage::DestRect() const {
  return FitPicture(QSize(Picture->Width(), Picture->Height()), BoundsRect().size(), fit_);
}

void TImage::Repaint() const { Widget()->update(); }

void TImage::Paint(QPainter& painter) const {
  const TGraphic* graphic = Picture->Graphic();
  if (graphic == nullptr || graphic->Empty()) return;
  // What shows through a graphic's gaps, for a graphic that paints its own
  // picture of them.
  painter.setBackground(Widget()->palette().window());
  graphic->Draw(painter, DestRect());
}

}  // namespace vcl
