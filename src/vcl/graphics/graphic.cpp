#include "vcl/graphics/graphic.h"

#include "bmp/file_bytes.h"
#include "vcl/base/sysutils.h"

namespace vcl {

std::vector<std::uint8_t> TGraphic::ReadBytes(const std::string& fileName) {
  try {
    return bmp::ReadFileBytes(fileName);
  } catch (const bmp::FileReadError&) {
    throw EFOpenError(Format("Cannot open file %s", fileName.c_str()));
  }
}

}  // namespace vcl
