#include "core/bit_rows.h"

namespace core {

namespace {

// The row packer for one size of value and bit order, with its shifts known
// to the compiler.
template <int kBits, BitOrder kOrder>
void PackBitsAs(const std::uint8_t* values, std::int32_t width, std::uint8_t flip,
                std::uint8_t* out) {
  constexpr int kPerByte = 8 / kBits;
  constexpr unsigned kMask = (1u << kBits) - 1;
  const auto place = [](int i) {
    return kOrder == BitOrder::MsbFirst ? 8 - kBits * (i + 1) : kBits * i;
  };
  std::int32_t x = 0;
  for (; x + kPerByte <= width; x += kPerByte) {
    unsigned byte = 0;
    for (int i = 0; i < kPerByte; ++i) byte |= ((values[x + i] ^ flip) & kMask) << place(i);
    *out++ = static_cast<std::uint8_t>(byte);
  }
  if (x < width) {
    unsigned byte = 0;
    for (int i = 0; x + i < width; ++i) byte |= ((values[x + i] ^ flip) & kMask) << place(i);
    *out = static_cast<std::uint8_t>(byte);
  }
}

template <int kBits>
void PackBitsOf(BitOrder order, const std::uint8_t* values, std::int32_t width, std::uint8_t flip,
                std::uint8_t* out) {
  if (order == BitOrder::MsbFirst)
    return PackBitsAs<kBits, BitOrder::MsbFirst>(values, width, flip, out);
  PackBitsAs<kBits, BitOrder::LsbFirst>(values, width, flip, out);
}

}  // namespace

void PackBitRow(const std::uint8_t* values, std::int32_t width, int bits, BitOrder order,
                std::uint8_t flip, std::uint8_t* out) {
  switch (bits) {
    case 1: return PackBitsOf<1>(order, values, width, flip, out);
    case 2: return PackBitsOf<2>(order, values, width, flip, out);
    default: return PackBitsOf<4>(order, values, width, flip, out);
  }
}

void PackPage(const std::array<const std::uint8_t*, kRowsPerPage>& rows, int count,
              std::int32_t width, std::uint8_t flip, std::uint8_t* out) {
  for (std::int32_t x = 0; x < width; ++x) {
    unsigned byte = 0;
    for (int row = 0; row < count; ++row) {
      byte |= ((rows[static_cast<std::size_t>(row)][x] ^ flip) & 1u) << row;
    }
    out[x] = static_cast<std::uint8_t>(byte);
  }
}

}  // namespace core
