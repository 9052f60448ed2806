#include "vcl/graphic.h"

#include <QFile>

#include "bmp/file_bytes.h"
#include "vcl/sysutils.h"

namespace vcl {

void TGraphic::CheckReadable(const std::string& fileName) {
  QFile file(QFile::decodeName(fileName.c_str()));
  if (!file.open(QIODevice::ReadOnly)) {
    throw EFOpenError(Format("Cannot open file %s", fileName.c_str()));
  }
}

std::vector<std::uint8_t> TGraphic::ReadBytes(const std::string& fileName) {
  try {
    return bmp::ReadFileBytes(fileName);
  } catch (const bmp::FileReadError&) {
    throw EFOpenError(Format("Cannot open file %s", fileName.c_str()));
  }
}

}  // namespace vcl
