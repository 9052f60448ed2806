// Following a JPEG file's marks from inside its first scan to its end.

#include "bmp/jpeg_scans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace bmp_test {
namespace {

struct ScanCase {
  const char* name;
  std::vector<std::uint8_t> data;  // from inside the first scan on
  std::uint64_t scans;
  bool ended;
  std::size_t taken;  // of the data
};

TEST(JpegScans, CountsScansUpToTheEndOfImage) {
  const ScanCase cases[] = {
      {"no more data", {}, 1, false, 0},
      {"coded data with stuffed bytes, restarts and fill bytes before the end",
       {0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD3, 0x56, 0xFF, 0xFF, 0xD9},
       1,
       true,
       10},
      {"a table, then a second scan",
       {0x01, 0xFF, 0xC4, 0x00, 0x04, 0xFF, 0xD9, 0xFF, 0xDA, 0x00, 0x03, 0x01, 0x77, 0xFF, 0xD9},
       2,
       true,
       15},
      // 0xFF 0xD9 inside a segment's length is not the end.
      {"an end mark inside a scan header",
       {0xFF, 0xDA, 0x00, 0x04, 0xFF, 0xD9, 0xFF, 0xDA, 0x00, 0x02},
       3,
       false,
       10},
      {"bytes after the end are not the picture's",
       {0xFF, 0xD9, 0xFF, 0xDA, 0x00, 0x02},
       1,
       true,
       2},
      {"a length below two", {0xFF, 0xDA, 0x00, 0x00, 0xFF, 0xDA, 0x00, 0x01, 0x05}, 3, false, 9},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    bmp::JpegScans whole;
    EXPECT_EQ(whole.Take(c.data), c.taken);
    EXPECT_EQ(whole.Count(), c.scans);
    EXPECT_EQ(whole.Ended(), c.ended);
    // Given a byte at a time, the same.
    bmp::JpegScans bytewise;
    std::size_t taken = 0;
    for (const std::uint8_t byte : c.data) taken += bytewise.Take({&byte, 1});
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(bytewise.Count(), c.scans);
    EXPECT_EQ(bytewise.Ended(), c.ended);
  }
}

}  // namespace
}  // namespace bmp_test
