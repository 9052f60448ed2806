/*
 * Expands fax-coded rows into pixels, taking bits from the data through a cursor and turning them
 * into runs by table lookup. DecodeHuffman1D first skips the end-of-line codes before a row, then
 * peeks 13 bits at a time, looks them up in the table of the current colour and consumes only the
 * length of the code found. Bits past the end read as zeros, so truncation is noticed after a
 * lookup rather than before it.
 */
#include "bmp/huffman1d.h"

#include <array>
#include <cstring>
#include <string>

#include "bmp/fax_codes.h"
#include "bmp/image_builder.h"
#include "bmp/pixel_store.h"

namespace bmp {
namespace {

using Kind = DecodeError::Kind;

// Sets the table size to 8192 entries and bounds the codes: Add would compute a wrong spare count
// for a longer one.
constexpr int kLongestCode = 13;

// What the next kLongestCode bits start with: a run (make-up runs are 64 or
// more), the end-of-line code, or nothing the table knows.
struct CodeEntry {
  std::int16_t run = kInvalid;
  std::uint8_t length = 0;

  // Negative markers cannot collide with a run length, which starts at 0.
  static constexpr std::int16_t kInvalid = -1;
  static constexpr std::int16_t kEndOfLine = -2;
};

class CodeTable {
 public:
  // Each table is built on the first call and shared from then on.
  static const CodeTable& For(FaxColour colour) {
    static const CodeTable white(FaxColour::White);
    static const CodeTable black(FaxColour::Black);
    return colour == FaxColour::White ? white : black;
  }

  const CodeEntry& operator[](std::uint32_t next) const { return entries_[next]; }

 private:
  explicit CodeTable(FaxColour colour) {
    for (const auto codes :
         {FaxTerminatingCodes(colour), FaxMakeUpCodes(colour), FaxExtendedMakeUpCodes()}) {
      for (const FaxCode& code : codes) Add(code.bits, static_cast<std::int16_t>(code.run));
    }
    Add(kFaxEndOfLine, CodeEntry::kEndOfLine);
  }

  // Every kLongestCode-bit sequence that starts with `bits` names the code.
  void Add(const char* bits, std::int16_t run) {
    const auto length = static_cast<std::uint32_t>(std::strlen(bits));
    std::uint32_t prefix = 0;
    for (std::uint32_t i = 0; i < length; ++i) prefix = prefix << 1 | (bits[i] == '1' ? 1u : 0u);
    const std::uint32_t spare = kLongestCode - length;
    for (std::uint32_t rest = 0; rest < (1u << spare); ++rest) {
      entries_[prefix << spare | rest] = {run, static_cast<std::uint8_t>(length)};
    }
  }

  // Slots that no code claims keep the default run, kInvalid.
  std::array<CodeEntry, std::size_t{1} << kLongestCode> entries_{};
};

// The data as a sequence of bits, the high bit of each byte first. Bits past
// the end read as 0, and Exhausted() tells when any of them was consumed.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

  // Three bytes hold 24 bits, of which up to 7 are already consumed, so `count` may be at most 17.
  // At position 5, a peek of 13 shifts out 5 bits and then drops the lowest 11.
  std::uint32_t Peek(int count) const {
    const std::size_t byte = position_ / 8;
    std::uint32_t window = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      window = window << 8 | (byte + i < data_.size() ? data_[byte + i] : 0u);
    }
    return (window << (position_ % 8) & 0xFFFFFFu) >> (24 - count);
  }
  void Skip(int count) { position_ += static_cast<std::size_t>(count); }
  bool Exhausted() const { return position_ > data_.size() * 8; }
  bool AtEnd() const { return position_ >= data_.size() * 8; }

  // Consumes end-of-line codes and the fill bits before them. False when
  // nothing but fill bits is left.
  bool SkipEndsOfLine() {
    for (;;) {
      if (AtEnd()) return false;
      std::size_t zeros = 0;
      while (position_ + zeros < data_.size() * 8 && Bit(position_ + zeros) == 0) ++zeros;
      if (position_ + zeros >= data_.size() * 8) {
        position_ += zeros;
        return false;
      }
      // Fewer than 11 zeros may begin a run code, so the position stays where it was.
      if (zeros < 11) return true;
      // Steps over the zeros and the 1 that closes the code, then looks for another.
      position_ += zeros + 1;
    }
  }

 private:
  unsigned Bit(std::size_t at) const { return data_[at / 8] >> (7 - at % 8) & 1u; }

  std::span<const std::uint8_t> data_;
  std::size_t position_ = 0;
};

}  // namespace

void DecodeHuffman1D(std::span<const std::uint8_t> data, const PictureFormat& format,
                     const Palette& palette, Image& image) {
  BitReader bits(data);
  const std::uint32_t colours[2] = {palette[0], palette[1]};
  for (std::int32_t stored = 0; stored < format.height; ++stored) {
    const std::int32_t row = format.height - 1 - stored;
    const auto where = [&] {
      return "row " + std::to_string(row + 1) + " of " + std::to_string(format.height) +
             " from the top";
    };
    // End-of-line codes are optional: without them the next row starts at the very next bit, with
    // no byte alignment.
    if (!bits.SkipEndsOfLine()) {
      throw DecodeError(Kind::Truncated,
                        "the file ends before the Huffman data reaches " + where());
    }
    std::uint8_t* out = ImageBuilder::Row(image, row);
    std::int32_t x = 0;
    // Each row starts white again, whatever colour the last one ended on.
    int colour = 0;
    while (x < format.width) {
      std::int32_t run = 0;
      for (;;) {
        const CodeEntry& code = CodeTable::For(
            colour == 0 ? FaxColour::White : FaxColour::Black)[bits.Peek(kLongestCode)];
        if (code.run == CodeEntry::kInvalid || code.run == CodeEntry::kEndOfLine) {
          if (bits.AtEnd()) {
            throw DecodeError(Kind::Truncated,
                              "the file ends inside the Huffman data of " + where());
          }
          throw DecodeError(Kind::Malformed,
                            std::string(code.run == CodeEntry::kEndOfLine
                                            ? "an end of line before the end of "
                                            : "a bit sequence that is no Huffman code in ") +
                                where() + " at column " + std::to_string(x + 1));
        }
        bits.Skip(code.length);
        run += code.run;
        // A make-up code keeps the loop going even when the rest is 0: a run of 128 is the code
        // for 128, then the one for 0.
        if (code.run < 64) break;
      }
      // The last code may have been completed by padding zeros, so its run is refused before any
      // pixel is stored.
      if (bits.Exhausted()) {
        throw DecodeError(Kind::Truncated, "the file ends inside the Huffman data of " + where());
      }
      if (run > format.width - x) {
        throw DecodeError(Kind::Malformed, "a Huffman run of " + std::to_string(run) +
                                               " pixels at column " + std::to_string(x + 1) +
                                               " runs past the end of " + where());
      }
      for (std::int32_t i = 0; i < run; ++i, out += 3) StorePixel(out, colours[colour]);
      x += run;
      colour ^= 1;
    }
  }
}

}  // namespace bmp
