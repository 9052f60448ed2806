#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vcl {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// One character of an 8-bit line as the text view shows it: `length` bytes of
// the line drawn as `codePoint`. Lines are read as UTF-8. A byte that does not
// begin a well-formed sequence (overlong forms, surrogates and values past
// U+10FFFF included) is a unit of its own shown as U+FFFD, and so are control
// characters, which have no glyph. The bytes themselves are never changed.
struct DisplayUnit {
  std::uint32_t length = 1;
  char32_t codePoint = kReplacementCharacter;
};

// The unit that starts at `pos`, which must be less than text.size().
DisplayUnit DecodeDisplayUnit(std::string_view text, std::size_t pos);

// Where the unit that ends at `pos` starts; `pos` must be a unit boundary
// greater than 0.
std::size_t PreviousUnitStart(std::string_view text, std::size_t pos);

// How selecting and stepping by words groups bytes: runs of one class form a
// word.
enum class CharClass { Space, Word, Punctuation };
CharClass ClassOfByte(unsigned char byte);
// The end of the run that the byte at `pos` (< text.size()) belongs to, and
// the start of the run that the byte before `pos` (> 0) belongs to.
std::size_t RunEnd(std::string_view text, std::size_t pos);
std::size_t RunStart(std::string_view text, std::size_t pos);

}  // namespace vcl
