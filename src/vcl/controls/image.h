#pragma once

#include <QRect>
#include <QSize>
#include <memory>

#include "vcl/controls/controls.h"
#include "vcl/graphics/picture.h"

class QPainter;

namespace vcl {

// How a view fits a picture into itself.
struct PictureFit {
  bool stretch = false;       // scale to the view, up or down
  bool proportional = false;  // keep the aspect ratio; scale down a picture larger than the view
  bool center = false;        // centre in the view rather than at its top left
};

// Where a picture of `picture` size goes in a view of `view` size. Scaled
// sizes keep the aspect ratio when asked, truncated to whole pixels.
QRect FitPicture(QSize picture, QSize view, const PictureFit& fit);

// A view of a picture, drawn on its parent's background.
class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);

  const std::unique_ptr<TPicture> Picture = std::make_unique<TPicture>();

  bool Center() const { return fit_.center; }
  void SetCenter(bool center);
  bool Stretch() const { return fit_.stretch; }
  void SetStretch(bool stretch);
  bool Proportional() const { return fit_.proportional; }
  void SetProportional(bool proportional);
  // Kept for the form description; a picture here is always shown whole,
  // once it is completely read.
  bool IncrementalDisplay() const { return incrementalDisplay_; }
  void SetIncrementalDisplay(bool incremental) { incrementalDisplay_ = incremental; }

  // Where the picture is drawn now.
  QRect DestRect() const;

  const PropertyTable<TComponent>& Properties() const override;

 private:
  void Paint(QPainter& painter) const;
  void Repaint() const;

  PictureFit fit_;
  bool incrementalDisplay_ = false;
};

}  // namespace vcl
