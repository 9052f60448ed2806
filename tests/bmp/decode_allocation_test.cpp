// Counts what the decoder allocates, through a replacement of the global
// operator new in this test program only.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/file_bytes.h"
#include "decode_expectations.h"
#include "support/bmp_builder.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> allocated{0};

}  // namespace

// GCC takes the malloc and free below for a mismatch with new and delete,
// which they replace as a pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t size) {
  if (counting) allocated += size;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace bmp_test {
namespace {

// Bytes allocated, freed or not, while an instance lives.
class AllocationCounter {
 public:
  AllocationCounter() {
    allocated = 0;
    counting = true;
  }
  ~AllocationCounter() { counting = false; }
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  std::size_t Bytes() const { return allocated; }
};

// Messages and other small things; far below any picture worth the name.
constexpr std::size_t kSmallAllocations = 64 * 1024;

struct HugeClaim {
  const char* name;
  std::int32_t width;
  std::int32_t height;
  std::uint16_t bitCount;
};

std::ostream& operator<<(std::ostream& out, const HugeClaim& claim) { return out << claim.name; }

class DecodeHugeClaim : public ::testing::TestWithParam<HugeClaim> {};

// A few hundred bytes that claim a giant picture are refused with no more
// than small allocations, whether the pixel limit or the file's length
// gives them away.
TEST_P(DecodeHugeClaim, IsRefusedWithoutALargeAllocation) {
  const HugeClaim& claim = GetParam();
  BmpSpec spec;
  spec.width = claim.width;
  spec.height = claim.height;
  spec.bitCount = claim.bitCount;
  spec.palette = DistinctPalette(claim.bitCount <= 8 ? 2 : 0);
  spec.pixels.assign(256, 0x55);
  std::vector<std::uint8_t> file = BuildBmp(spec);

  const AllocationCounter counter;
  EXPECT_THROW(bmp::Decode(std::move(file)), bmp::DecodeError);
  EXPECT_LT(counter.Bytes(), kSmallAllocations);
}

INSTANTIATE_TEST_SUITE_P(
    Claims, DecodeHugeClaim,
    ::testing::Values(HugeClaim{"FiftyThousandSquared", 50000, 50000, 24},
                      HugeClaim{"FiftyThousandSquaredTopDown", 50000, -50000, 24},
                      HugeClaim{"UnderThePixelLimitOneBit", 16000, 16000, 1},
                      HugeClaim{"UnderThePixelLimit32Bit", 16000, 16000, 32},
                      HugeClaim{"LargestFields", std::numeric_limits<std::int32_t>::max(),
                                std::numeric_limits<std::int32_t>::max(), 8}),
    [](const ::testing::TestParamInfo<HugeClaim>& param) { return std::string(param.param.name); });

// Whatever the kind of picture, decoding takes the decoded picture's 3 bytes
// a pixel and a small constant at most; uncompressed 24-bit rows are used
// where they lie in the file's bytes, so they take no more than the constant.
TEST(DecodeAllocation, StaysWithinThePictureAndAConstant) {
  const auto folder = std::filesystem::path(BMPCONV_TESTDATA_DIR) / "bmpsuite" / "g";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::vector<std::uint8_t> file = bmp::ReadFileBytes(entry.path());
    // Not an OS/2 1.x header; bit count 24; no compression.
    const bool bgr24 = file.at(14) != 12 && file.at(28) == 24 && file.at(30) == 0;
    const AllocationCounter counter;
    const bmp::Image image = bmp::Decode(std::move(file));
    const std::size_t picture =
        3 * static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.Height());
    if (bgr24) {
      EXPECT_LT(counter.Bytes(), kSmallAllocations);
    } else {
      EXPECT_GE(counter.Bytes(), picture);
      EXPECT_LE(counter.Bytes(), picture + kSmallAllocations);
    }
  }
}

}  // namespace
}  // namespace bmp_test
