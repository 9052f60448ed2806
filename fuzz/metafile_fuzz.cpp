// libFuzzer entry for metafiles: any input must either be refused with a
// MetafileError or play to the end into a small picture through the same
// canvas the window paints with. A crash, a sanitizer report, another
// exception, a playback past the timeout or an allocation past libFuzzer's
// limit is a finding.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "metafile/metafile.h"
#include "metafile_qt/metafile_canvas.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Text needs Qt's font database, which needs an application object.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication application(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const metafile::Metafile file =
        metafile::Metafile::Parse(std::vector<std::uint8_t>(data, data + size));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    metafile_qt::MetafileCanvas canvas(painter, QRectF(picture.rect()));
    file.Play(canvas, {0, 0, 64, 48});
  } catch (const metafile::MetafileError&) {
  }
  return 0;
}
