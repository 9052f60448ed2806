// libFuzzer entry for the BMP decoder: any input must either decode into a
// picture whose every row can be read in full, or be refused with a
// DecodeError. Anything else (a crash, a sanitizer report, another exception,
// an allocation past libFuzzer's limit) is a finding.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bmp/bmp_decoder.h"

namespace {

// A lower cap than the program's keeps the search fast: huge RLE pictures
// that a tiny file may legitimately describe would otherwise spend most of
// the time clearing memory. The checks are the same at either cap.
constexpr bmp::DecodeLimits kFuzzLimits{std::uint64_t{1} << 16};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const bmp::Image image = bmp::Decode(std::vector<std::uint8_t>(data, data + size), kFuzzLimits);
    // Read every byte a listing reads, so a row outside the storage shows.
    unsigned sum = 0;
    for (std::int32_t y = 0; y < image.Height(); ++y) {
      const std::uint8_t* row = image.ScanLine(y);
      for (std::int32_t x = 0; x < image.Width() * 3; ++x) sum += row[x];
    }
    volatile unsigned observed = sum;
    static_cast<void>(observed);
  } catch (const bmp::DecodeError&) {
  }
  return 0;
}
