#pragma once

#include <QImage>
#include <string>

#include "vcl/graphics/graphic.h"

namespace vcl {

// A Windows icon (.ico), read by Qt's image reader: its first image.
class TIcon : public TGraphic {
 public:
  // Throws EFOpenError "Cannot open file <name>" or EInvalidGraphic "Icon
  // image is not valid".
  void LoadFromFile(const std::string& fileName) override;
  std::int32_t Width() const override { return image_.width(); }
  std::int32_t Height() const override { return image_.height(); }
  // Icons are not scaled: drawn at their own size at the top left of `fitted`.
  void Draw(QPainter& painter, const QRect& fitted) const override;

 private:
  QImage image_;
};

}  // namespace vcl
