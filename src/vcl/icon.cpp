#include "vcl/icon.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "vcl/sysutils.h"

namespace vcl {

void TIcon::LoadFromFile(const std::string& fileName) {
  CheckReadable(fileName);
  QImageReader reader(QFile::decodeName(fileName.c_str()), "ico");
  QImage image = reader.read();
  if (image.isNull()) throw EInvalidGraphic("Icon image is not valid");
  image_ = std::move(image);
}

void TIcon::Draw(QPainter& painter, const QRect& fitted) const {
  painter.drawImage(fitted.topLeft(), image_);
}

}  // namespace vcl
