#include "vcl/graphics/graphic.h"

#include "bmp/file_bytes.h"
#include "bmp/picture_input.h"
#include "vcl/graphics/graphic_file.h"

namespace vcl {

std::vector<std::uint8_t> TGraphic::ReadBytes(const std::string& fileName) {
  bmp::PictureInput input = OpenGraphicFile(fileName);
  try {
    return bmp::ReadAllBytes(input);
  } catch (const bmp::FileReadError&) {
    throw CannotOpenFile(fileName);
  }
}

}  // namespace vcl
