#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace edit {

// A picture as the edits take and give it: Width() x Height() pixels of
// Channels() interleaved bytes, top row first, rows packed without padding.
// Three channels are blue, green, red; four add opacity (0 transparent to
// 255 opaque), the colours not premultiplied.
class Pixels {
 public:
  Pixels() = default;
  // A black picture, opaque where it has opacity. The caller has checked
  // width * height against the picture size cap.
  Pixels(std::int32_t width, std::int32_t height, int channels);

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  int Channels() const { return channels_; }
  bool HasAlpha() const { return channels_ == 4; }

  std::size_t RowBytes() const {
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(channels_);
  }
  std::uint8_t* Row(std::int32_t y) {
    return bytes_.data() + static_cast<std::size_t>(y) * RowBytes();
  }
  const std::uint8_t* Row(std::int32_t y) const {
    return bytes_.data() + static_cast<std::size_t>(y) * RowBytes();
  }
  std::uint8_t* Pixel(std::int32_t x, std::int32_t y) {
    return Row(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels_);
  }
  const std::uint8_t* Pixel(std::int32_t x, std::int32_t y) const {
    return Row(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels_);
  }

 private:
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  int channels_ = 3;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace edit
