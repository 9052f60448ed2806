/*
 * Compares a decoded picture with one Qt loaded by packing both colours of each pixel in every
 * layout of core::kBgrLayouts, so a difference too small to change any packed value passes.
 */
#include "packed_comparison.h"

#include <QString>

#include "core/bgr_layout.h"
#include "core/pack_pixel.h"

namespace bmp_test {

std::string FirstPackedDifference(const bmp::Image& decoded, const QImage& reference) {
  // The sizes must agree first, because the loops below use the decoded bounds to index the
  // reference too.
  if (decoded.Width() != reference.width() || decoded.Height() != reference.height()) {
    return "size " + std::to_string(decoded.Width()) + " x " + std::to_string(decoded.Height()) +
           ", expected " + std::to_string(reference.width()) + " x " +
           std::to_string(reference.height());
  }
  for (std::int32_t y = 0; y < decoded.Height(); ++y) {
    const std::uint8_t* row = decoded.ScanLine(y);
    for (std::int32_t x = 0; x < decoded.Width(); ++x) {
      const QRgb want = reference.pixel(x, y);
      if (qAlpha(want) == 0) continue;
      // Three bytes a pixel in the order blue, green, red, so pixel 2 starts at byte 6.
      const std::uint8_t* got = row + 3 * x;
      for (const core::BgrLayout& layout : core::kBgrLayouts) {
        const auto wanted = core::PackPixel(layout.code, static_cast<std::uint8_t>(qBlue(want)),
                                            static_cast<std::uint8_t>(qGreen(want)),
                                            static_cast<std::uint8_t>(qRed(want)));
        if (core::PackPixel(layout.code, got[0], got[1], got[2]) != wanted) {
          // The message gives the colours before packing, since the packed values alone would not
          // show how far apart they are.
          return std::string(layout.name) + " at pixel (" + std::to_string(x) + ", " +
                 std::to_string(y) + "): decoded " + std::to_string(got[0]) + "," +
                 std::to_string(got[1]) + "," + std::to_string(got[2]) + ", expected " +
                 std::to_string(qBlue(want)) + "," + std::to_string(qGreen(want)) + "," +
                 std::to_string(qRed(want)) + " (blue,green,red)";
        }
      }
    }
  }
  return {};
}

QImage LoadReference(const std::string& path) {
  // An unreadable file throws nothing here: its null image stays null through the conversion and
  // has size 0 x 0.
  return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace bmp_test
