#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace core {

// Sizes `buffer` to `size` zero bytes. A buffer of many megabytes is first
// offered to the system for huge pages: touching a large fresh allocation
// page by page costs more than reading or decoding into it.
void ResizeLargeBuffer(std::vector<std::uint8_t>& buffer, std::size_t size);

// Makes room in `buffer` for `capacity` bytes without touching the new room,
// offered for huge pages as ResizeLargeBuffer does; the content stays.
void ReserveLargeBuffer(std::vector<std::uint8_t>& buffer, std::size_t capacity);

// One huge page of memory, aligned so that the system can back it with a
// single page: a scratch buffer used again and again costs one page fault in
// its life instead of hundreds. Its content starts undefined.
class HugePageBlock {
 public:
  static constexpr std::size_t kSize = std::size_t{2} << 20;

  HugePageBlock();

  std::uint8_t* data() { return bytes_.get(); }
  const std::uint8_t* data() const { return bytes_.get(); }

 private:
  struct Free {
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<std::uint8_t, Free> bytes_;
};

}  // namespace core
