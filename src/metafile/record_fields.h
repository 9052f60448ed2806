#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace metafile {

// Little-endian fields of one record. Every read is checked: a record too
// short for what its type needs reads as not Has(), and the player skips it.
class RecordFields {
 public:
  explicit RecordFields(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Size() const { return bytes_.size(); }
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  // Whether the fields before `end` are all there.
  bool HasUpTo(std::size_t end) const { return end <= bytes_.size(); }

  // Reads past the end give 0; callers check Has() for the fields they need.
  std::uint16_t U16(std::size_t offset) const {
    return Has(offset, 2) ? static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8))
                          : 0;
  }
  std::int16_t I16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
  std::uint32_t U32(std::size_t offset) const {
    return static_cast<std::uint32_t>(U16(offset)) |
           (static_cast<std::uint32_t>(U16(offset + 2)) << 16);
  }
  std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
  float F32(std::size_t offset) const {
    const std::uint32_t bits = U32(offset);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  std::uint8_t U8(std::size_t offset) const { return Has(offset, 1) ? bytes_[offset] : 0; }

  // `count` bytes from `offset`, or an empty span when they are not all there.
  std::span<const std::uint8_t> Bytes(std::size_t offset, std::size_t count) const {
    return Has(offset, count) ? bytes_.subspan(offset, count) : std::span<const std::uint8_t>();
  }
  std::span<const std::uint8_t> From(std::size_t offset) const {
    return offset <= bytes_.size() ? bytes_.subspan(offset) : std::span<const std::uint8_t>();
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace metafile
