#include "player_expectations.h"

#include <gtest/gtest.h>

#include "recording_canvas.h"

namespace metafile_test {

Bytes Wmf(const WmfBuilder& b) { return b.Placeable({0, 0, 100, 100}, 96); }

EmfBuilder::Header EmfHeader() {
  EmfBuilder::Header header;
  header.frame = {0, 0, 2540, 2540};
  header.device = {1000, 1000};
  header.millimeters = {254, 254};
  return header;
}

Bytes Emf(const EmfBuilder& b) { return b.Bytes(EmfHeader()); }

Bytes FileOf(const WmfBuilder& b) { return Wmf(b); }
Bytes FileOf(const EmfBuilder& b) { return Emf(b); }

Log LogOf(const Bytes& file) { return Played(file).log; }

std::uint32_t PixelAt(const bmp::Image& image, int x, int y) {
  const std::uint8_t* p = image.ScanLine(y) + 3 * x;
  return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

void ExpectNear(metafile::Point actual, metafile::Point expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}

const Bytes kDib = PackedDib24(2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});

void ExpectLogs(const std::vector<LogCase>& cases) {
  for (const LogCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LogOf(c.file), c.log);
  }
}

}  // namespace metafile_test
