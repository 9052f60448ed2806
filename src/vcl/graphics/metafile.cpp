#include "vcl/graphics/metafile.h"

#include <QPainter>

#include "metafile_qt/metafile_canvas.h"
#include "vcl/base/sysutils.h"

namespace vcl {

void TMetafile::LoadFromFile(const std::string& fileName) {
  std::vector<std::uint8_t> bytes = ReadBytes(fileName);
  try {
    metafile_ = metafile::Metafile::Parse(std::move(bytes));
  } catch (const metafile::MetafileError& error) {
    if (error.kind() == metafile::MetafileError::Kind::Truncated)
      throw EReadError("Stream read error");
    throw EInvalidGraphic("Metafile is not valid");
  }
}

void TMetafile::Draw(QPainter& painter, const QRect& fitted) const {
  if (!metafile_ || fitted.isEmpty()) return;
  const QColor ground = painter.background().color();
  if (shown_.size() != fitted.size() || shownOver_ != ground) {
    shown_ = Played(fitted.size(), ground);
    shownOver_ = ground;
  }
  painter.drawImage(fitted.topLeft(), shown_);
}

QImage TMetafile::Played(QSize size, const QColor& ground) const {
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) return image;  // no memory: nothing is drawn
  image.fill(ground);
  {
    QPainter painter(&image);
    metafile_qt::MetafileCanvas canvas(painter, QRectF(image.rect()));
    metafile_->Play(canvas, {0, 0, double(size.width()), double(size.height())});
  }
  return image;
}

}  // namespace vcl
