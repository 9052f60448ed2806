#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace bmp {

// Bytes that a decoder pulls as it needs them, so that a picture arriving
// through a pipe is decoded as it comes instead of being held whole first.
class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Fills `out` with up to `count` of the next bytes; 0 only at the end.
  // Never throws, since the decoding libraries call it through C frames: a
  // source that cannot go on (a failed read, a cap reached) ends its data
  // there and keeps why, for RethrowFailure.
  virtual std::size_t Read(std::uint8_t* out, std::size_t count) noexcept = 0;

  // Throws what ended the data early, if anything did.
  virtual void RethrowFailure() const {}
};

// The bytes of a whole file held in memory.
class SpanSource final : public ByteSource {
 public:
  explicit SpanSource(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

  std::size_t Read(std::uint8_t* out, std::size_t count) noexcept override {
    const std::size_t given = std::min(count, rest_.size());
    if (given > 0) std::memcpy(out, rest_.data(), given);
    rest_ = rest_.subspan(given);
    return given;
  }

 private:
  std::span<const std::uint8_t> rest_;
};

}  // namespace bmp
