// libFuzzer entry for the BMP decoder, and through it the PNG, JPEG, 64-bit
// and Huffman paths: any input must either decode into a picture whose every
// row (and opacity row) can be read in full, or be refused with a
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
    // Opacity is kept for half the inputs, so both ways through every
    // decoder are taken.
    const bmp::Alpha alpha = size % 2 == 0 ? bmp::Alpha::Drop : bmp::Alpha::Keep;
    const bmp::Image image =
        bmp::Decode(std::vector<std::uint8_t>(data, data + size), kFuzzLimits, alpha);
    // Read every byte a listing reads, so a row outside the storage shows.
    unsigned sum = 0;
    for (std::int32_t y = 0; y < image.Height(); ++y) {
      const std::uint8_t* row = image.ScanLine(y);
      for (std::int32_t x = 0; x < image.Width() * 3; ++x) sum += row[x];
      if (image.HasAlpha()) {
        for (std::int32_t x = 0; x < image.Width(); ++x) sum += image.AlphaLine(y)[x];
      }
    }
    volatile unsigned observed = sum;
    static_cast<void>(observed);
  } catch (const bmp::DecodeError&) {
  }
  return 0;
}
