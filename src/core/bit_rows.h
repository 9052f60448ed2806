#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace core {

// Where the leftmost of the pixels that share a byte goes: in its most
// significant bits (Adafruit GFX, PBM, BMP) or in its least (XBM, u8g2's
// drawXBM).
enum class BitOrder : std::uint8_t { MsbFirst, LsbFirst };

// How the packed bytes walk the picture: a row of pixels after another, or
// (for 1-bit pixels) pages of 8 rows, each byte 8 rows of one column with the
// top row in the least significant bit, columns left to right, as
// SSD1306, SH1106 and PCD8544 controllers take them.
enum class Scan : std::uint8_t { Rows, Pages };

inline constexpr int kRowsPerPage = 8;

// How packed pixels are laid out in rows of bytes. Every row starts on a
// fresh byte and is padded with zero bytes to a multiple of `rowAlign`.
struct RowLayout {
  BitOrder bitOrder = BitOrder::MsbFirst;
  Scan scan = Scan::Rows;
  std::size_t rowAlign = 1;

  friend bool operator==(const RowLayout&, const RowLayout&) = default;
};

// The names the command line gives the bit orders and scans.
struct BitOrderName {
  BitOrder order;
  std::string_view name;
  std::string_view description;
};
inline constexpr std::array<BitOrderName, 2> kBitOrders{{
    {BitOrder::MsbFirst, "msb", "most significant bit first"},
    {BitOrder::LsbFirst, "lsb", "least significant bit first"},
}};

constexpr const BitOrderName& NameOf(BitOrder order) {
  return order == BitOrder::MsbFirst ? kBitOrders[0] : kBitOrders[1];
}

struct ScanName {
  Scan scan;
  std::string_view name;
};
inline constexpr std::array<ScanName, 2> kScans{{{Scan::Rows, "rows"}, {Scan::Pages, "pages"}}};

// `bytes` rounded up to a multiple of `align` (at least 1).
constexpr std::size_t Aligned(std::size_t bytes, std::size_t align) {
  return (bytes + align - 1) / align * align;
}

// Packs the `width` values at `values` (one a byte, `bits` bits each: 1, 2 or
// 4) into (width * bits + 7) / 8 bytes at `out`, in `order`; each value is
// XORed with `flip` first, and the bits past the last pixel are 0.
void PackBitRow(const std::uint8_t* values, std::int32_t width, int bits, BitOrder order,
                std::uint8_t flip, std::uint8_t* out);

// Packs a page: `rows` (1 to 8) rows of `width` 1-bit values (one a byte,
// top row first) into `width` bytes at `out`, the top row in bit 0; each
// value is XORed with `flip` first, and the bits of missing rows below are 0.
void PackPage(const std::array<const std::uint8_t*, kRowsPerPage>& rows, int count,
              std::int32_t width, std::uint8_t flip, std::uint8_t* out);

}  // namespace core
