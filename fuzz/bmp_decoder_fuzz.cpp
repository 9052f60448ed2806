// libFuzzer entry for the picture decoders: an input that starts like a PNG
// or a JPEG file goes to that decoder, as bmp2hex sends it, anything else to
// the BMP decoder, and through it to the PNG, JPEG, 64-bit and Huffman paths
// of BMP files. Any input must either decode into a picture whose every row
// (and opacity row) can be read in full, or be refused with a DecodeError.
// Anything else (a crash, a sanitizer report, another exception, an
// allocation past libFuzzer's limit) is a finding.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/png_jpeg.h"

namespace {

// A lower cap than the program's keeps the search fast: huge RLE pictures
// that a tiny file may legitimately describe would otherwise spend most of
// the time clearing memory. The checks are the same at either cap.
constexpr bmp::DecodeLimits kFuzzLimits{std::uint64_t{1} << 16};

bmp::Image DecodeAnyKind(std::span<const std::uint8_t> bytes, bmp::Alpha alpha) {
  if (bmp::LooksLikePng(bytes)) return bmp::DecodePng(bytes, kFuzzLimits, alpha);
  if (bmp::LooksLikeJpeg(bytes)) return bmp::DecodeJpeg(bytes, kFuzzLimits);
  return bmp::Decode(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), kFuzzLimits, alpha);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    // Opacity is kept for half the inputs, so both ways through every
    // decoder are taken.
    const bmp::Alpha alpha = size % 2 == 0 ? bmp::Alpha::Drop : bmp::Alpha::Keep;
    const bmp::Image image = DecodeAnyKind(std::span<const std::uint8_t>(data, size), alpha);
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
