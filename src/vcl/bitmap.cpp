#include "vcl/bitmap.h"

#include <QPainter>
#include <cstring>

#include "bmp/file_bytes.h"
#include "vcl/sysutils.h"

namespace vcl {

void TBitmap::LoadFromFile(const std::string& fileName) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = bmp::ReadFileBytes(fileName);
  } catch (const bmp::FileReadError&) {
    throw EFOpenError(Format("Cannot open file %s", fileName.c_str()));
  }
  try {
    image_ = bmp::Decode(std::move(bytes));
  } catch (const bmp::DecodeError& error) {
    if (error.kind() == bmp::DecodeError::Kind::Truncated) throw EReadError("Stream read error");
    throw EInvalidGraphic("Bitmap image is not valid");
  }
  shown_ = QImage();
}

const std::uint8_t* TBitmap::ScanLine(std::int32_t row) const {
  if (row < 0 || row >= image_.Height()) throw EInvalidGraphic("Scan line index out of range");
  return image_.ScanLine(row);
}

void TBitmap::Draw(QPainter& painter, const QRect& fitted) const {
  if (Empty()) return;
  if (shown_.isNull()) {
    QImage copy(image_.Width(), image_.Height(), QImage::Format_BGR888);
    if (copy.isNull()) return;  // no memory for the screen's copy: the view stays blank
    const auto rowBytes = static_cast<std::size_t>(image_.Width()) * 3;
    for (std::int32_t row = 0; row < image_.Height(); ++row) {
      std::memcpy(copy.scanLine(row), image_.ScanLine(row), rowBytes);
    }
    shown_ = std::move(copy);
  }
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(fitted, shown_);
}

}  // namespace vcl
