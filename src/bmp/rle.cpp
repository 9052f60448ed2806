#include "bmp/rle.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "bmp/byte_reader.h"
#include "bmp/image_builder.h"
#include "bmp/pixel_store.h"

namespace bmp {
namespace {

using Kind = DecodeError::Kind;

// A command of the stream starts with a count. A non-zero count is a run of
// that many copies of the value that follows; a zero count is followed by an
// escape byte: 0, 1 and 2 are named below, and 3 or more start an absolute
// run of that many pixels listed one by one.
enum class Escape { EndOfLine, EndOfPicture, Delta, AbsoluteRun };

Escape EscapeOf(std::uint8_t code) {
  switch (code) {
    case 0: return Escape::EndOfLine;
    case 1: return Escape::EndOfPicture;
    case 2: return Escape::Delta;
    default: return Escape::AbsoluteRun;
  }
}

// The position of the next pixel, in the stream's row order (row 0 at the
// bottom). Every move is checked against the picture before anything is
// written.
class RleCursor {
 public:
  RleCursor(Image& image, std::int32_t width, std::int32_t height)
      : image_(image), width_(width), height_(height) {}

  // Where the next `count` pixels go, and how many of them fit in the row.
  // Encoders pad rows to whole bytes or words with runs past the right edge,
  // so the pixels past it are dropped; the row goes on until its end of line.
  struct Claimed {
    std::uint8_t* out;
    std::int32_t kept;
  };
  Claimed Claim(std::int32_t count) {
    if (y_ >= height_) Fail(Kind::Malformed, "the RLE data runs past the end of the picture");
    const std::int32_t kept = std::min(count, width_ - x_);
    std::uint8_t* out = ImageBuilder::Row(image_, height_ - 1 - y_) + std::ptrdiff_t{x_} * 3;
    x_ += kept;
    return {out, kept};
  }

  void EndOfLine() {
    if (y_ >= height_) {
      Fail(Kind::Malformed, "the RLE data has an end of line past the end of the picture");
    }
    x_ = 0;
    ++y_;
  }

  void Move(std::int32_t right, std::int32_t up) {
    if (y_ >= height_ || right > width_ - x_ || up > height_ - 1 - y_) {
      Fail(Kind::Malformed, "an RLE delta of " + std::to_string(right) + " right and " +
                                std::to_string(up) + " up moves past the picture" +
                                (y_ < height_ ? " from " + Row() : std::string()));
    }
    x_ += right;
    y_ += up;
  }

  // True once every row is done, so that a stream without its end-of-picture
  // mark is still whole.
  bool Complete() const { return y_ >= height_ || (y_ == height_ - 1 && x_ == width_); }

  // The current row as a person counts it in the picture: from the top, from 1.
  std::string Row() const {
    return "row " + std::to_string(height_ - y_) + " of " + std::to_string(height_) +
           " from the top";
  }

  [[noreturn]] static void Fail(Kind kind, const std::string& reason) {
    throw DecodeError(kind, reason);
  }

 private:
  Image& image_;
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t x_ = 0;
  std::int32_t y_ = 0;
};

// The three encodings differ only in how a run's value and an absolute run's
// pixels are stored.

// RLE8: one palette index per byte. Fill and Copy set the first `count`
// pixels of a run, which may be fewer than the run holds.
struct Rle8Pixels {
  const Palette& palette;

  static constexpr std::size_t kValueBytes = 1;
  static std::size_t AbsoluteBytes(std::size_t count) { return count; }

  void Fill(std::uint8_t* out, std::int32_t count, const std::uint8_t* value) const {
    const std::uint32_t colour = palette[value[0]];
    for (std::int32_t i = 0; i < count; ++i, out += 3) StorePixel(out, colour);
  }
  void Copy(std::uint8_t* out, std::int32_t count, const std::uint8_t* data) const {
    for (std::int32_t i = 0; i < count; ++i, out += 3) StorePixel(out, palette[data[i]]);
  }
};

// RLE4: two palette indices per byte, the left one in the high nibble; a run
// alternates the two indices of its value byte.
struct Rle4Pixels {
  const Palette& palette;

  static constexpr std::size_t kValueBytes = 1;
  static std::size_t AbsoluteBytes(std::size_t count) { return (count + 1) / 2; }

  static std::uint8_t Nibble(std::uint8_t byte, std::int32_t i) {
    return static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
  }
  void Fill(std::uint8_t* out, std::int32_t count, const std::uint8_t* value) const {
    for (std::int32_t i = 0; i < count; ++i, out += 3) {
      StorePixel(out, palette[Nibble(value[0], i)]);
    }
  }
  void Copy(std::uint8_t* out, std::int32_t count, const std::uint8_t* data) const {
    for (std::int32_t i = 0; i < count; ++i, out += 3) {
      StorePixel(out, palette[Nibble(data[i / 2], i)]);
    }
  }
};

// RLE24: three bytes blue, green, red per pixel.
struct Rle24Pixels {
  static constexpr std::size_t kValueBytes = 3;
  static std::size_t AbsoluteBytes(std::size_t count) { return count * 3; }

  void Fill(std::uint8_t* out, std::int32_t count, const std::uint8_t* value) const {
    for (std::int32_t i = 0; i < count; ++i, out += 3) std::memcpy(out, value, 3);
  }
  void Copy(std::uint8_t* out, std::int32_t count, const std::uint8_t* data) const {
    std::memcpy(out, data, static_cast<std::size_t>(count) * 3);
  }
};

template <class Pixels>
void DecodeStream(ByteReader& stream, const Pixels& pixels, RleCursor& cursor) {
  const auto require = [&](std::size_t bytes) {
    if (!stream.Has(bytes)) {
      RleCursor::Fail(Kind::Truncated, "the file ends inside the RLE data of " + cursor.Row());
    }
  };
  for (;;) {
    if (!stream.Has(2)) {
      if (cursor.Complete()) return;
      RleCursor::Fail(Kind::Truncated,
                      "the file ends before the RLE data reaches the end of " + cursor.Row());
    }
    const std::uint8_t count = stream.U8();
    if (count != 0) {
      require(Pixels::kValueBytes);
      const auto [out, kept] = cursor.Claim(count);
      pixels.Fill(out, kept, stream.Take(Pixels::kValueBytes));
      continue;
    }
    const std::uint8_t code = stream.U8();
    switch (EscapeOf(code)) {
      case Escape::EndOfLine: cursor.EndOfLine(); break;
      case Escape::EndOfPicture: return;
      case Escape::Delta: {
        require(2);
        const std::uint8_t right = stream.U8();
        const std::uint8_t up = stream.U8();
        cursor.Move(right, up);
        break;
      }
      case Escape::AbsoluteRun: {
        const std::size_t bytes = Pixels::AbsoluteBytes(code);
        const std::size_t padded = bytes + bytes % 2;  // absolute runs end on a 16-bit boundary
        require(padded);
        const auto [out, kept] = cursor.Claim(code);
        pixels.Copy(out, kept, stream.Take(padded));
        break;
      }
    }
  }
}

}  // namespace

void DecodeRle(std::span<const std::uint8_t> data, const PictureFormat& format,
               const Palette& palette, Image& image) {
  ByteReader stream(data, "the RLE data");
  RleCursor cursor(image, format.width, format.height);
  switch (format.encoding) {
    case Encoding::Rle8: return DecodeStream(stream, Rle8Pixels{palette}, cursor);
    case Encoding::Rle4: return DecodeStream(stream, Rle4Pixels{palette}, cursor);
    case Encoding::Rle24: return DecodeStream(stream, Rle24Pixels{}, cursor);
    case Encoding::Indexed:
    case Encoding::Bgr24:
    case Encoding::Masked:
    case Encoding::Rgba64:
    case Encoding::Huffman1D:
    case Encoding::Png:
    case Encoding::Jpeg: break;
  }
  throw DecodeError(Kind::Unsupported, "the pixel data is not RLE-compressed");
}

}  // namespace bmp
