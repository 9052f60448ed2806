#include "edit/pixels.h"

#include "core/large_buffer.h"

namespace edit {

Pixels::Pixels(std::int32_t width, std::int32_t height, int channels)
    : width_(width), height_(height), channels_(channels) {
  core::ResizeLargeBuffer(bytes_, RowBytes() * static_cast<std::size_t>(height));
  if (channels == 4) {
    for (std::size_t at = 3; at < bytes_.size(); at += 4) bytes_[at] = 0xFF;
  }
}

}  // namespace edit
