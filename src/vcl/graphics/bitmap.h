#pragma once

#include <QImage>
#include <cstdint>
#include <string>

#include "bmp/bmp_decoder.h"
#include "vcl/graphics/graphic.h"

namespace vcl {

// A BMP picture decoded by our own decoder, read as rows of 24-bit pixels.
class TBitmap : public TGraphic {
 public:
  // Reads and decodes the file, of which only the bytes the picture uses
  // are read. An empty file gives a 0 x 0 bitmap.
  // Throws EFOpenError "Cannot open file <name>" when the file cannot be
  // read or is no regular file (see OpenGraphicFile), EReadError "Stream read error" when it is cut
  // short, and EInvalidGraphic "Bitmap image is not valid" for any other fault.
  void LoadFromFile(const std::string& fileName) override;

  std::int32_t Width() const override { return image_.Width(); }
  std::int32_t Height() const override { return image_.Height(); }
  // The pixels of `row` (0 is the top): blue, green, red for each pixel.
  // Throws EInvalidGraphic for a row outside the picture.
  const std::uint8_t* ScanLine(std::int32_t row) const;

  // Scaled to `fitted` without smoothing: each pixel on the screen takes the
  // colour of the picture's pixel under its centre.
  void Draw(QPainter& painter, const QRect& fitted) const override;

 private:
  // The picture sampled to `size`.
  QImage Sampled(QSize size) const;

  bmp::Image image_;
  // The last picture drawn, at the size it was drawn; a picture of many
  // megabytes is never copied whole for the screen.
  mutable QImage shown_;
};

}  // namespace vcl
