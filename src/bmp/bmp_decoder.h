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
//
// When the decoder was asked to keep alpha (Alpha::Keep) and the picture
// carries it, HasAlpha() is true and AlphaLine(row) gives Width() bytes of
// opacity for that row, 0 transparent to 255 opaque, beside the colours,
// which are never premultiplied.
class Image {
 public:
  Image() = default;  // the 0 x 0 picture of an empty file

  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  const std::uint8_t* ScanLine(std::int32_t row) const {
    return storage_.data() + static_cast<std::ptrdiff_t>(firstRow_) +
           static_cast<std::ptrdiff_t>(row) * stride_;
  }

  bool HasAlpha() const { return !alpha_.empty(); }
  const std::uint8_t* AlphaLine(std::int32_t row) const {
    return alpha_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_);
  }

 private:
  friend class ImageBuilder;

  std::vector<std::uint8_t> storage_;
  std::vector<std::uint8_t> alpha_;  // Width() bytes a row, top row first; empty without alpha
  std::size_t firstRow_ = 0;         // offset of the top row in storage_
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

// The most bytes of input that a picture within `limits` can use: eight a
// pixel (the widest pixel a BMP stores, and more than any compressed form of
// a picture needs) and room for headers, colour tables and the metadata of
// an embedded PNG or JPEG. Reading stops there: a longer stream is refused.
std::uint64_t MaxInputBytes(const DecodeLimits& limits);

// Whether to keep the opacity of pictures that carry it: BMP files with an
// alpha mask, 64-bit BMP files, PNG files with an alpha channel or a
// transparent colour. Dropped unless asked for.
enum class Alpha { Drop, Keep };

// Decodes the complete bytes of a BMP file. An empty file gives the 0 x 0
// picture. Throws DecodeError with a reason a person can act on. The bytes are
// taken by value so that an uncompressed 24-bit picture can be used where it
// lies, without a copy.
//
// Colours the file leaves undefined are black: a palette index past the end of
// the palette, and the pixels that an RLE stream skips with a delta, an early
// end of line or an early end of picture. RLE runs that cross the right edge
// of the picture keep the pixels up to it. Colours are given as stored: a
// colour profile inside the file is skipped, one it names is never opened.
Image Decode(std::vector<std::uint8_t> file, const DecodeLimits& limits = DecodeLimits{},
             Alpha alpha = Alpha::Drop);

}  // namespace bmp
