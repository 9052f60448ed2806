#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QPainter;
class QRect;

namespace vcl {

// A picture of one kind (bitmap, icon, metafile) loaded from a file.
class TGraphic {
 public:
  TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;
  virtual ~TGraphic() = default;

  // Throws EFOpenError when the file cannot be opened, and the kind's own
  // error when its content does not fit the kind.
  virtual void LoadFromFile(const std::string& fileName) = 0;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
  bool Empty() const { return Width() <= 0 || Height() <= 0; }
  // Draws the picture into `fitted`, the place the view has given it, over
  // the painter's background.
  virtual void Draw(QPainter& painter, const QRect& fitted) const = 0;

 protected:
  // The whole file, opened as OpenGraphicFile opens it (graphic_file.h).
  // Throws EFOpenError "Cannot open file <name>" when it cannot be opened or
  // read, and bmp::DecodeError when it is longer than any picture this
  // program accepts could be.
  static std::vector<std::uint8_t> ReadBytes(const std::string& fileName);
};

}  // namespace vcl
