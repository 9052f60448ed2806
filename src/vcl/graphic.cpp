#include "vcl/graphic.h"

#include <QFile>

#include "vcl/sysutils.h"

namespace vcl {

void TGraphic::CheckReadable(const std::string& fileName) {
  QFile file(QFile::decodeName(fileName.c_str()));
  if (!file.open(QIODevice::ReadOnly)) {
    throw EFOpenError(Format("Cannot open file %s", fileName.c_str()));
  }
}

}  // namespace vcl
