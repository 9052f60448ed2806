/*
 * Decodes the seven Netpbm formats, plain and raw, from a file read whole into memory. One Text
 * cursor passes through the header readers and then into Samples, which carries on at the first
 * pixel byte where the header reader left it. Samples scales each value to 8 bits, and
 * DecodeNetpbm places the values in the image's rows. Bad input leaves through Broken or Short as
 * a DecodeError.
 */
#include "bmp/netpbm_reader.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "bmp/image_builder.h"
#include "bmp/picture_size.h"
#include "bmp/source_bytes.h"

namespace bmp {
namespace {

using Kind = DecodeError::Kind;

[[noreturn]] void Broken(const std::string& reason) {
  throw DecodeError(Kind::Malformed, "the Netpbm " + reason);
}

[[noreturn]] void Short() {
  throw DecodeError(Kind::Truncated, "the file ends inside its Netpbm pixels");
}

bool IsSpace(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(std::uint8_t c) { return c >= '0' && c <= '9'; }

// A cursor over the file's bytes.
class Text {
 public:
  explicit Text(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool AtEnd() const { return at_ >= bytes_.size(); }
  std::uint8_t Peek() const { return bytes_[at_]; }
  std::size_t Offset() const { return at_; }
  std::span<const std::uint8_t> Rest() const { return bytes_.subspan(at_); }
  // Does not check the end; callers make sure that `count` bytes are left.
  void Skip(std::size_t count) { at_ += count; }

  // Passes white space and comments (from # to the end of the line).
  void SkipSpace() {
    while (!AtEnd()) {
      if (Peek() == '#') {
        while (!AtEnd() && Peek() != '\n') ++at_;
      } else if (IsSpace(Peek())) {
        ++at_;
      } else {
        return;
      }
    }
  }

  // A decimal number of at most `most`, after white space and comments.
  std::uint32_t Number(std::uint32_t most, const char* what) {
    // Running out of data before the first digit is Truncated, while any other character there is
    // Malformed.
    SkipSpace();
    if (AtEnd()) Short();
    if (!IsDigit(Peek())) Broken(std::string("header's ") + what + " is not a number");
    std::uint64_t value = 0;
    while (!AtEnd() && IsDigit(Peek())) {
      value = value * 10 + (Peek() - '0');
      // Checked after each digit, so a long run of digits is refused before the 64-bit value can
      // overflow.
      if (value > most) {
        Broken(std::string("header's ") + what + " is more than " + std::to_string(most));
      }
      ++at_;
    }
    return static_cast<std::uint32_t>(value);
  }

  // The next word of a PAM header line.
  std::string_view Word() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) ++at_;
    const std::size_t start = at_;
    while (!AtEnd() && !IsSpace(Peek())) ++at_;
    // The view points into the file's bytes and is valid only as long as they are.
    return {reinterpret_cast<const char*>(bytes_.data()) + start, at_ - start};
  }

  void SkipLine() {
    while (!AtEnd() && Peek() != '\n') ++at_;
    if (!AtEnd()) ++at_;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t depth = 1;   // samples a pixel
  std::uint32_t maxval = 1;  // of a sample
  bool plain = false;        // samples in decimal
  bool bits = false;         // PBM: one bit a pixel, 1 black
};

// The largest std::int32_t, so the casts of width and height in DecodeNetpbm cannot turn negative.
constexpr std::uint32_t kMaxDimension = 0x7FFFFFFF;

// Reads the lines in any order until ENDHDR, a repeated one replacing the earlier value. The four
// flags tell a missing line from one that gives a default value. TUPLTYPE is accepted but its text
// is skipped: the depth alone decides how samples are used.
Header ReadPamHeader(Text& text) {
  Header header;
  bool haveWidth = false, haveHeight = false, haveDepth = false, haveMaxval = false;
  for (;;) {
    text.SkipSpace();
    if (text.AtEnd()) throw DecodeError(Kind::Truncated, "the file ends inside its PAM header");
    const std::string_view word = text.Word();
    if (word == "ENDHDR") break;
    if (word == "WIDTH") {
      header.width = text.Number(kMaxDimension, "width");
      haveWidth = true;
    } else if (word == "HEIGHT") {
      header.height = text.Number(kMaxDimension, "height");
      haveHeight = true;
    } else if (word == "DEPTH") {
      header.depth = text.Number(4, "depth (1 to 4 samples a pixel are read)");
      haveDepth = true;
    } else if (word == "MAXVAL") {
      header.maxval = text.Number(65535, "maximum value");
      haveMaxval = true;
    } else if (word != "TUPLTYPE") {
      Broken("PAM header has a line of no known kind");
    }
    text.SkipLine();
  }
  // Passes the rest of the ENDHDR line, so that the cursor stands on the first pixel byte.
  text.SkipLine();
  if (!haveWidth || !haveHeight || !haveDepth || !haveMaxval) {
    Broken("PAM header lacks one of WIDTH, HEIGHT, DEPTH and MAXVAL");
  }
  return header;
}

Header ReadHeader(Text& text) {
  // DecodeNetpbm has checked that at least three bytes exist and that this one is 1 to 7.
  const char kind = static_cast<char>(text.Rest()[1]);
  text.Skip(2);
  if (kind == '7') return ReadPamHeader(text);
  Header header;
  header.plain = kind <= '3';
  header.bits = kind == '1' || kind == '4';
  header.depth = kind == '3' || kind == '6' ? 3 : 1;
  header.width = text.Number(kMaxDimension, "width");
  header.height = text.Number(kMaxDimension, "height");
  // PBM has no maximum value in its header and keeps the default of 1.
  if (!header.bits) header.maxval = text.Number(65535, "maximum value");
  // One white space character ends the header of a raw picture.
  if (text.AtEnd()) Short();
  if (!IsSpace(text.Peek())) Broken("header does not end in white space");
  // Exactly one character is passed, because in a raw picture the next byte may be a sample that
  // happens to look like white space.
  text.Skip(1);
  return header;
}

// Samples in the order the file holds them, scaled to 8 bits.
class Samples {
 public:
  // Holds references to the cursor and the header, so both must outlive it.
  Samples(Text& text, const Header& header) : text_(text), header_(header) {}

  std::uint8_t Next() {
    const std::uint32_t value = header_.plain ? Plain() : Raw();
    if (value > header_.maxval) Broken("picture holds a sample past its maximum value");
    // In PBM a set bit is black, the reverse of the other formats, so 1 gives 0 and 0 gives 0xFF.
    if (header_.bits) return value != 0 ? 0 : 0xFF;
    // Adding half the maximum rounds to nearest: 7 of 15 gives (1785 + 7) / 15 = 119. The largest
    // product, 65535 * 255, still fits in 32 bits.
    return static_cast<std::uint8_t>((value * 255 + header_.maxval / 2) / header_.maxval);
  }

  // PBM's raw rows start on a byte.
  void EndRow() { bit_ = 8; }

 private:
  std::uint32_t Plain() {
    if (header_.bits) {
      // Plain PBM's digits need no space between them.
      text_.SkipSpace();
      if (text_.AtEnd()) Short();
      const std::uint8_t digit = text_.Peek();
      if (digit != '0' && digit != '1') Broken("picture holds a pixel that is neither 0 nor 1");
      text_.Skip(1);
      return digit - '0';
    }
    // Number passes the white space and comments before the sample; Next then compares it with the
    // picture's own maximum.
    return text_.Number(65535, "picture's sample");
  }

  std::uint32_t Raw() {
    if (header_.bits) {
      // 8 means that no bits are left, which is also the starting state, so the first call fetches
      // a byte. Bits are then taken from the highest down.
      if (bit_ == 8) {
        if (text_.AtEnd()) Short();
        byte_ = text_.Peek();
        text_.Skip(1);
        bit_ = 0;
      }
      return (byte_ >> (7 - bit_++)) & 1;
    }
    // Samples take two bytes, high byte first, once the maximum is past 255.
    const std::size_t size = header_.maxval > 255 ? 2 : 1;
    const std::span<const std::uint8_t> rest = text_.Rest();
    if (rest.size() < size) Short();
    text_.Skip(size);
    return size == 2 ? static_cast<std::uint32_t>(rest[0] << 8 | rest[1]) : rest[0];
  }

  Text& text_;
  const Header& header_;
  std::uint8_t byte_ = 0;
  int bit_ = 8;
};

}  // namespace

Frames DecodeNetpbm(ByteSource& source, const DecodeLimits& limits, Alpha alpha) {
  const std::vector<std::uint8_t> file = ReadToEnd(source, limits);
  if (file.size() < 3 || file[0] != 'P' || file[1] < '1' || file[1] > '7') {
    Broken("file does not start with P1 to P7");
  }
  Text text(file);
  const Header header = ReadHeader(text);
  if (header.width == 0 || header.height == 0) Broken("picture has no pixels");
  // Samples::Next divides by the maximum value, so 0 must be refused here.
  if (header.maxval == 0) Broken("header's maximum value is 0");
  CheckPictureSize(header.width, header.height, limits);
  // A raw picture's pixels must all be there; a plain one's take at least
  // one byte a sample, so it cannot claim more than its file holds either.
  const std::uint64_t samples = std::uint64_t{header.width} * header.height * header.depth;
  // A raw PBM picture 10 pixels wide and 3 high needs (10 + 7) / 8 = 2 bytes a row, 6 in all. The
  // same size as raw PGM with a maximum of 255 needs 30.
  const std::uint64_t least = header.bits && !header.plain
                                  ? (std::uint64_t{header.width} + 7) / 8 * header.height
                                  : samples * (header.plain || header.maxval < 256 ? 1 : 2);
  // Comes before Blank, so a header claiming more pixels than the file can hold costs no picture
  // memory.
  if (text.Rest().size() < least) Short();

  const auto width = static_cast<std::int32_t>(header.width);
  const auto height = static_cast<std::int32_t>(header.height);
  Image image = ImageBuilder::Blank(width, height);
  // An even depth means that the last sample of each pixel is opacity, after one grey or three
  // colour samples.
  const bool opacity = header.depth == 2 || header.depth == 4;
  if (opacity && alpha == Alpha::Keep) ImageBuilder::AddAlpha(image);
  Samples next(text, header);
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* out = ImageBuilder::Row(image, y);
    std::uint8_t* opaque = image.HasAlpha() ? ImageBuilder::AlphaRow(image, y) : nullptr;
    for (std::int32_t x = 0; x < width; ++x, out += 3) {
      if (header.depth >= 3) {
        // The file holds red, green, blue, and the image stores blue first.
        out[2] = next.Next();
        out[1] = next.Next();
        out[0] = next.Next();
      } else {
        out[0] = out[1] = out[2] = next.Next();
      }
      if (opacity) {
        // Read even when opacity is dropped, or the next pixel would start on this sample.
        const std::uint8_t value = next.Next();
        if (opaque != nullptr) opaque[x] = value;
      }
    }
    // Drops the unused low bits of a raw PBM row's last byte; the other formats do not use the bit
    // position.
    next.EndRow();
  }
  Frames frames;
  frames.push_back(std::move(image));
  return frames;
}

}  // namespace bmp
