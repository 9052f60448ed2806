#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace bmp {

// A decoded picture at 24 bits per pixel: ScanLine(0) is the top row, and
// each row holds Width() pixels of three bytes, blue, green, red. Rows may
// carry padding after their 3 * Width() bytes; nothing may read it.
class Image {
 public:
  Image() = default;  // the 0 x 0 picture of an empty file

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  const std::uint8_t* ScanLine(std::int32_t row) const {
    return storage_.data() + static_cast<std::ptrdiff_t>(firstRow_) +
           static_cast<std::ptrdiff_t>(row) * stride_;
  }

 private:
  friend class ImageBuilder;

  std::vector<std::uint8_t> storage_;
  std::size_t firstRow_ = 0;   // offset of the top row in storage_
  std::ptrdiff_t stride_ = 0;  // from one row to the next one down; negative for bottom-up storage
  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
};

// Why a file could not be decoded. Truncated: the file ends before its headers,
// palette or pixels do. Malformed: the file breaks the format in another way.
// Unsupported: a valid file of a kind this decoder does not read. TooLarge:
// the picture exceeds the decoder's size limits.
class DecodeError : public std::runtime_error {
 public:
  enum class Kind { Truncated, Malformed, Unsupported, TooLarge };

  DecodeError(Kind kind, const std::string& reason) : std::runtime_error(reason), kind_(kind) {}

  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The largest picture Decode accepts unless told otherwise: 2^28 pixels, whose
// decoded form takes 768 MiB. A header may claim any size; this keeps a small
// hostile file from making the decoder allocate without bound.
inline constexpr std::uint64_t kDefaultMaxPixels = std::uint64_t{1} << 28;

struct DecodeLimits {
  std::uint64_t maxPixels = kDefaultMaxPixels;  // width * height
};

// Decodes the complete bytes of a BMP file. An empty file gives the 0 x 0
// picture. Throws DecodeError with a reason a person can act on. The bytes are
// taken by value so that an uncompressed 24-bit picture can be used where it
// lies, without a copy.
//
// Colours the file leaves undefined are black: a palette index past the end of
// the palette, and the pixels that an RLE stream skips with a delta, an early
// end of line or an early end of picture. Alpha is dropped.
Image Decode(std::vector<std::uint8_t> file, const DecodeLimits& limits = DecodeLimits{});

}  // namespace bmp
