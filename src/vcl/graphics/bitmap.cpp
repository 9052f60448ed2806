#include "vcl/graphics/bitmap.h"

#include <QPainter>
#include <cstring>
#include <vector>

#include "bmp/file_bytes.h"
#include "bmp/picture_input.h"
#include "vcl/base/sysutils.h"
#include "vcl/graphics/graphic_file.h"

namespace vcl {

void TBitmap::LoadFromFile(const std::string& fileName) {
  bmp::PictureInput input = OpenGraphicFile(fileName);
  try {
    // Only what the headers say the picture uses is read: a header that
    // claims too large a picture is refused before the rest of the file.
    image_ = bmp::DecodeParts(bmp::ReadBmp(input));
  } catch (const bmp::FileReadError&) {
    throw CannotOpenFile(fileName);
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
  if (Empty() || fitted.isEmpty()) return;
  if (shown_.size() != fitted.size()) shown_ = Sampled(fitted.size());
  painter.drawImage(fitted.topLeft(), shown_);
}

QImage TBitmap::Sampled(QSize size) const {
  QImage sampled(size, QImage::Format_BGR888);
  if (sampled.isNull()) return sampled;  // no memory: nothing is drawn
  const std::int64_t width = image_.Width();
  const std::int64_t height = image_.Height();
  std::vector<std::int64_t> columns(static_cast<std::size_t>(size.width()));
  for (int x = 0; x < size.width(); ++x) {
    columns[static_cast<std::size_t>(x)] = 3 * ((2 * x + 1) * width / (2 * size.width()));
  }
  for (int y = 0; y < size.height(); ++y) {
    const auto row =
        static_cast<std::int32_t>((2 * std::int64_t{y} + 1) * height / (2 * size.height()));
    const std::uint8_t* source = image_.ScanLine(row);
    std::uint8_t* target = sampled.scanLine(y);
    for (const std::int64_t column : columns) {
      std::memcpy(target, source + column, 3);
      target += 3;
    }
  }
  return sampled;
}

}  // namespace vcl
