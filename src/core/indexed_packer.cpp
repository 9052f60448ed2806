#include "core/indexed_packer.h"

#include <cstring>
#include <stdexcept>

#include "core/pack_pixel.h"

namespace core {
namespace {

int CheckedIndexBits(int bits) {
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8) {
    throw std::invalid_argument("palette indices have 1, 2, 4 or 8 bits");
  }
  return bits;
}

template <int kPerKey, int kKeyBytes>
void LookUp(const std::uint8_t* stored, std::int32_t width, const std::uint8_t* table,
            std::uint8_t* packed) {
  std::int32_t x = 0;
  for (; x + kPerKey <= width; x += kPerKey, stored += kKeyBytes) {
    unsigned key = stored[0];
    if constexpr (kKeyBytes == 2) key = key << 8 | stored[1];
    std::memcpy(packed + x, table + std::size_t{key} * kPerKey, kPerKey);
  }
  // A last part key: only its own pixels, from only the bytes that hold them.
  if (x < width) {
    unsigned key = stored[0];
    if constexpr (kKeyBytes == 2) key <<= 8;
    std::memcpy(packed + x, table + std::size_t{key} * kPerKey,
                static_cast<std::size_t>(width - x));
  }
}

}  // namespace

IndexedRowPacker::IndexedRowPacker(const std::array<Bgr24, 256>& palette, std::uint8_t code,
                                   int bits)
    : bits_(CheckedIndexBits(bits)), perKey_(bits_ == 8 ? 2 : 8 / bits_) {
  for (std::size_t index = 0; index < single_.size(); ++index) {
    const Bgr24& colour = palette[index];
    single_[index] = PackPixel(code, colour.blue, colour.green, colour.red);
  }
  const std::size_t keys = bits_ == 8 ? std::size_t{1} << 16 : 256;
  table_.resize(keys * static_cast<std::size_t>(perKey_));
  for (std::size_t key = 0; key < keys; ++key) {
    std::uint8_t* entry = table_.data() + key * static_cast<std::size_t>(perKey_);
    if (bits_ == 8) {
      entry[0] = single_[key >> 8];
      entry[1] = single_[key & 0xFF];
      continue;
    }
    for (int i = 0; i < perKey_; ++i) {
      entry[i] = single_[IndexInByte(static_cast<unsigned>(key), bits_, i)];
    }
  }
}

void IndexedRowPacker::PackRow(const std::uint8_t* indices, std::int32_t width,
                               std::uint8_t* packed) const {
  switch (bits_) {
    case 1: return LookUp<8, 1>(indices, width, table_.data(), packed);
    case 2: return LookUp<4, 1>(indices, width, table_.data(), packed);
    case 4: return LookUp<2, 1>(indices, width, table_.data(), packed);
    default: return LookUp<2, 2>(indices, width, table_.data(), packed);
  }
}

}  // namespace core
