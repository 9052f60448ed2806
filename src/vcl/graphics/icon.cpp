#include "vcl/graphics/icon.h"

#include <QByteArrayView>
#include <QPainter>
#include <vector>

#include "vcl/base/sysutils.h"

namespace vcl {

void TIcon::LoadFromFile(const std::string& fileName) {
  const std::vector<std::uint8_t> bytes = ReadBytes(fileName);
  QImage image = QImage::fromData(QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<qsizetype>(bytes.size())),
                                  "ico");
  if (image.isNull()) throw EInvalidGraphic("Icon image is not valid");
  image_ = std::move(image);
}

void TIcon::Draw(QPainter& painter, const QRect& fitted) const {
  painter.drawImage(fitted.topLeft(), image_);
}

}  // namespace vcl
