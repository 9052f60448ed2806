#include "core/bit_rows.h"

namespace core {

void PackBitRow(const std::uint8_t* values, std::int32_t width, int bits, BitOrder order,
                std::uint8_t flip, std::uint8_t* out) {
  const int perByte = 8 / bits;
  const unsigned mask = (1u << bits) - 1;
  for (std::int32_t x = 0; x < width; x += perByte) {
    unsigned byte = 0;
    for (int i = 0; i < perByte && x + i < width; ++i) {
      const unsigned value = (values[x + i] ^ flip) & mask;
      const int place = order == BitOrder::MsbFirst ? 8 - bits * (i + 1) : bits * i;
      byte |= value << place;
    }
    *out++ = static_cast<std::uint8_t>(byte);
  }
}

void PackPage(const std::array<const std::uint8_t*, kRowsPerPage>& rows, int count,
              std::int32_t width, std::uint8_t flip, std::uint8_t* out) {
  for (std::int32_t x = 0; x < width; ++x) {
    unsigned byte = 0;
    for (int row = 0; row < count; ++row) byte |= ((rows[row][x] ^ flip) & 1u) << row;
    out[x] = static_cast<std::uint8_t>(byte);
  }
}

}  // namespace core
