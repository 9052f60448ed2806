// Metafiles written by real programs, shown as the picture view shows them
// and compared with LibreOffice's rendering of each (tests/data/metafiles,
// whose README says how every file was made). Fonts and anti-aliasing differ
// between the two, and LibreOffice smooths scaled bitmaps, so only pixels
// inside areas of one colour in the reference are compared: those whose
// neighbours all have that colour too.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "vcl/graphics/metafile.h"

namespace metafile_qt_test {
namespace {

const std::string kFolder = std::string(BMPCONV_TESTDATA_DIR) + "/metafiles/";

// How far a neighbourhood reaches, and how much its colours may vary for it
// to count as one colour.
constexpr int kReach = 2;
constexpr int kFlat = 8;
// How far a shown pixel may be from the reference, per channel.
constexpr int kTolerance = 48;
// The share of compared pixels that may differ: an opaque box behind a word
// or a missing figure differs in far more.
constexpr double kMaxDifferentShare = 0.005;

int Distance(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                   std::abs(qBlue(a) - qBlue(b))});
}

bool Flat(const QImage& image, int x, int y) {
  const QRgb centre = image.pixel(x, y);
  for (int dy = -kReach; dy <= kReach; ++dy) {
    for (int dx = -kReach; dx <= kReach; ++dx) {
      if (Distance(image.pixel(x + dx, y + dy), centre) > kFlat) return false;
    }
  }
  return true;
}

// The file drawn at its own size over white, as the picture view draws it.
QImage Shown(const std::string& path, const QSize& size) {
  vcl::TMetafile metafile;
  metafile.LoadFromFile(path);
  EXPECT_EQ(QSize(metafile.Width(), metafile.Height()), size);
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  metafile.Draw(painter, QRect(QPoint(0, 0), size));
  return image;
}

struct Fixture {
  const char* file;
  // Left out of the comparison: where the reference shows the file wrongly.
  std::vector<QRect> ignored;
  // The reference's name after the file's; LibreOffice's unless given.
  const char* reference = ".png";
};

TEST(MetafileReference, ShowsWhatRealWritersWroteAsLibreOfficeShowsIt) {
  // LibreOffice fills a hatched brush solid in the hatch colour; the hatch
  // itself is drawn in the render tests.
  const QRect hatched(10, 10, 80, 100);
  // LibreOffice draws one-bit old-style bitmaps as stripes; the render tests
  // check those against the pattern written.
  const QRect oneBit(16, 16, 176, 128);
  // The Wingdings line: LibreOffice draws its symbols from another font, in
  // other shapes, and has no equivalent for the candle.
  const QRect wingdings(12, 60, 120, 54);
  const char* const inkscape = ".inkscape.png";
  const std::vector<Fixture> fixtures = {
      {"inkscape-shapes.wmf", {}},
      {"inkscape-shapes.emf", {}},
      {"libreoffice-shapes.wmf", {}},
      {"libreoffice-shapes.emf", {}},
      {"inkscape-hatch.wmf", {hatched}},
      {"inkscape-hatch.emf", {hatched}},
      // Files of our own making (write_fixtures.py): text turned by every
      // escapement under either direction of each axis (LibreOffice draws
      // nothing of the WMF with both flipped), old-style bitmaps, a drawing
      // outside its frame (which LibreOffice leaves out and Inkscape shows),
      // text in symbol fonts, and large text that the face kerns.
      {"rotated-text-ydown.wmf", {}},
      {"rotated-text-ydown.emf", {}},
      {"rotated-text-yup.wmf", {}},
      {"rotated-text-yup.emf", {}},
      {"rotated-text-xleft.wmf", {}},
      {"rotated-text-xleft.emf", {}},
      {"rotated-text-xleft-yup.wmf", {}, inkscape},
      {"rotated-text-xleft-yup.emf", {}},
      {"bitmap16-blits.wmf", {oneBit}},
      {"outside-frame.wmf", {}, inkscape},
      {"outside-frame.emf", {}, inkscape},
      {"symbol-fonts.wmf", {wingdings}},
      {"symbol-fonts.emf", {wingdings}},
      {"kerned-text.wmf", {}},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.file);
    const std::string path = kFolder + fixture.file;
    const QImage reference = QImage(QString::fromStdString(path + fixture.reference))
                                 .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(reference.isNull());
    QImage shown;
    try {
      shown = Shown(path, reference.size());
    } catch (const std::exception& error) {
      ADD_FAILURE() << "not shown: " << error.what();
      continue;
    }
    int compared = 0;
    int different = 0;
    for (int y = kReach; y < reference.height() - kReach; ++y) {
      for (int x = kReach; x < reference.width() - kReach; ++x) {
        const bool ignored = std::any_of(fixture.ignored.begin(), fixture.ignored.end(),
                                         [&](const QRect& r) { return r.contains(x, y); });
        if (ignored || !Flat(reference, x, y)) continue;
        ++compared;
        if (Distance(shown.pixel(x, y), reference.pixel(x, y)) > kTolerance) ++different;
      }
    }
    EXPECT_GT(compared, reference.width() * reference.height() / 3);
    EXPECT_LE(different, compared * kMaxDifferentShare)
        << different << " of " << compared << " pixels differ";
  }
}

}  // namespace
}  // namespace metafile_qt_test
