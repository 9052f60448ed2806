#include "core/pack_pixel.h"

#include <cstddef>
#include <utility>

namespace core {
namespace {

template <std::uint8_t kCode>
[[gnu::always_inline]] inline void PackRowAs(const std::uint8_t* row, std::int32_t width,
                                             std::uint8_t* packed) {
  constexpr PixelPacker kPacker = PixelPacker::For(kCode);
  PackRow(row, width, kPacker, packed);
}

// One copy of the row loop for each row of the layout table, the one whose
// code is `code` run; none for an unknown code.
template <std::size_t... kIndex>
[[gnu::always_inline]] inline bool PackRowInTable(std::index_sequence<kIndex...>,
                                                  const std::uint8_t* row, std::int32_t width,
                                                  std::uint8_t code, std::uint8_t* packed) {
  return ((code == kBgrLayouts[kIndex].code &&
           (PackRowAs<kBgrLayouts[kIndex].code>(row, width, packed), true)) ||
          ...);
}

}  // namespace

// The three colour bytes of each pixel lie three bytes apart. Byte shuffles
// (SSSE3, wider in AVX2) take them apart for 16 or 32 pixels at once, which
// makes packing several times faster than one pixel at a time; the loader
// picks the widest copy the processor can run.
#if defined(__x86_64__) && defined(__ELF__)
[[gnu::target_clones("avx2", "ssse3", "default")]]
#endif
void PackRowInLayout(const std::uint8_t* row, std::int32_t width, std::uint8_t code,
                     std::uint8_t* packed) {
  if (!PackRowInTable(std::make_index_sequence<kBgrLayouts.size()>(), row, width, code, packed)) {
    PackRow(row, width, PixelPacker::For(code), packed);
  }
}

}  // namespace core
