#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "core/large_buffer.h"

namespace bmp {

// The decoders' access to an Image's storage.
class ImageBuilder {
 public:
  // A black picture in storage of its own, top row first, rows 3 * width
  // bytes apart. The caller has checked width * height against the limits.
  static Image Blank(std::int32_t width, std::int32_t height) {
    Image image;
    image.width_ = width;
    image.height_ = height;
    image.stride_ = static_cast<std::ptrdiff_t>(width) * 3;
    core::ResizeLargeBuffer(image.storage_,
                            static_cast<std::size_t>(width) * 3 * static_cast<std::size_t>(height));
    return image;
  }

  // A picture of that size whose storage is still to be given, through
  // Storage, before its rows are used (the caller has checked the size).
  static Image Unfilled(std::int32_t width, std::int32_t height) {
    Image image;
    image.width_ = width;
    image.height_ = height;
    image.stride_ = static_cast<std::ptrdiff_t>(width) * 3;
    return image;
  }

  // The storage of a picture made by Unfilled: 3 * width bytes a row, top
  // row first.
  static std::vector<std::uint8_t>& Storage(Image& image) { return image.storage_; }

  // A picture whose rows stay in the file's bytes where they lie: the top row
  // at `topRow`, the next one down `stride` bytes further (negative when the
  // file stores the rows bottom-up).
  static Image Adopt(std::vector<std::uint8_t> file, std::size_t topRow, std::ptrdiff_t stride,
                     std::int32_t width, std::int32_t height) {
    Image image;
    image.storage_ = std::move(file);
    image.firstRow_ = topRow;
    image.stride_ = stride;
    image.width_ = width;
    image.height_ = height;
    return image;
  }

  // Gives `image` an opacity plane, every pixel opaque until a decoder
  // writes it.
  static void AddAlpha(Image& image) {
    image.alpha_.assign(
        static_cast<std::size_t>(image.width_) * static_cast<std::size_t>(image.height_), 0xFF);
  }

  // Takes the opacity plane away again, for a picture that turned out opaque.
  static void DropAlpha(Image& image) { std::vector<std::uint8_t>().swap(image.alpha_); }

  static std::uint8_t* AlphaRow(Image& image, std::int32_t row) {
    return image.alpha_.data() +
           static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width_);
  }

  static std::uint8_t* Row(Image& image, std::int32_t row) {
    return image.storage_.data() + static_cast<std::ptrdiff_t>(image.firstRow_) +
           static_cast<std::ptrdiff_t>(row) * image.stride_;
  }
};

}  // namespace bmp
