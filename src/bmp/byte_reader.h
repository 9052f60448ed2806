#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bmp/bmp_decoder.h"

namespace bmp {

// Little-endian loads from memory whose extent the caller has already checked.
inline std::uint16_t LoadU16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t LoadU32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) |
         (static_cast<std::uint32_t>(bytes[3]) << 24);
}

// A cursor over one region of a file that never reads past the region's end.
// Callers ask Has() first where running out deserves its own message; a read
// past the end anyway reports the file as truncated inside `region`.
class ByteReader {
 public:
  ByteReader(std::span<const std::uint8_t> bytes, std::string_view region)
      : bytes_(bytes), region_(region) {}

  std::size_t Remaining() const { return bytes_.size() - position_; }
  bool Has(std::size_t count) const { return count <= Remaining(); }

  std::uint8_t U8() { return *Take(1); }
  std::uint16_t U16() { return LoadU16(Take(2)); }
  std::uint32_t U32() { return LoadU32(Take(4)); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

  // The next `count` bytes, which stay owned by the file.
  const std::uint8_t* Take(std::size_t count) {
    if (!Has(count)) {
      throw DecodeError(DecodeError::Kind::Truncated,
                        "the file ends inside " + std::string(region_));
    }
    const std::uint8_t* start = bytes_.data() + position_;
    position_ += count;
    return start;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::string_view region_;
  std::size_t position_ = 0;
};

}  // namespace bmp
