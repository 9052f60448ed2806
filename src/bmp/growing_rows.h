#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/large_buffer.h"

namespace bmp {

// Row storage that grows as the rows are asked for, so that a compressed file
// claiming a vast picture it does not hold is refused having taken memory for
// the rows its data reached, not for the picture it claims. It grows by half
// at a time (never past the whole picture), so a picture that does arrive is
// moved a bounded number of times and never needs twice its size at once.
class GrowingRows {
 public:
  GrowingRows(std::vector<std::uint8_t>& storage, std::size_t rowBytes, std::size_t rows)
      : storage_(storage), rowBytes_(rowBytes), rows_(rows) {
    storage_.clear();
  }

  // Row `y` (below the picture's height), every row above it usable too.
  std::uint8_t* Row(std::size_t y) {
    if (y >= ready_) Grow(y + 1);
    return storage_.data() + y * rowBytes_;
  }

 private:
  static constexpr std::size_t kFirstBytes = std::size_t{64} << 10;

  void Grow(std::size_t needed) {
    const std::size_t first = rowBytes_ == 0 ? rows_ : kFirstBytes / rowBytes_;
    ready_ = std::min(rows_, std::max({needed, ready_ + ready_ / 2, first}));
    core::ResizeLargeBuffer(storage_, ready_ * rowBytes_);
  }

  std::vector<std::uint8_t>& storage_;
  std::size_t rowBytes_;
  std::size_t rows_;
  std::size_t ready_ = 0;
};

}  // namespace bmp
