#include "vcl/metafile.h"

#include <QPainter>

#include "vcl/metafile_canvas.h"
#include "vcl/sysutils.h"

namespace vcl {

void TMetafile::LoadFromFile(const std::string& fileName) {
  std::vector<std::uint8_t> bytes = ReadBytes(fileName);
  try {
    metafile_ = metafile::Metafile::Parse(std::move(bytes));
  } catch (const metafile::MetafileError& error) {
    if (error.kind() == metafile::MetafileError::Kind::Truncated) throw EReadError("Stream read error");
    throw EInvalidGraphic("Metafile is not valid");
  }
}

void TMetafile::Draw(QPainter& painter, const QRect& fitted) const {
  if (!metafile_ || fitted.isEmpty()) return;
  const QRectF area(fitted);
  MetafileCanvas canvas(painter, area);
  metafile_->Play(canvas, {area.left(), area.top(), area.right(), area.bottom()});
}

}  // namespace vcl
