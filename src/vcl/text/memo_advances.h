#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "vcl/text/memo_text_units.h"

namespace vcl {

// Horizontal distances in 1/64 pixel, the unit the font engine itself works
// in, so that sums over long lines carry no rounding drift.
using Fixed = std::int64_t;
inline constexpr Fixed kFixedPerPixel = 64;

// How far the pen moves for each display unit of a line. ASCII, which is
// nearly all a listing holds, is answered from a table indexed by the byte;
// other characters are measured once and remembered.
class GlyphAdvances {
 public:
  using Measure = std::function<Fixed(char32_t codePoint)>;

  struct Step {
    std::uint32_t length = 1;
    Fixed advance = 0;
  };

  explicit GlyphAdvances(Measure measure);

  // The table entry for `byte`: its advance when the byte is a unit by itself
  // (every byte below 0x80), otherwise kNotTabled.
  static constexpr std::int32_t kNotTabled = -1;
  const std::array<std::int32_t, 256>& ByteTable() const { return byteAdvance_; }

  // The unit at `pos` (< text.size()) and its advance.
  Step At(std::string_view text, std::size_t pos) const {
    // Inline: painting a line scrolled far sideways steps through up to a
    // few thousand of them before the first one it draws.
    const std::int32_t tabled = byteAdvance_[static_cast<unsigned char>(text[pos])];
    if (tabled != kNotTabled) return {1, tabled};
    return Untabled(text, pos);
  }

 private:
  Step Untabled(std::string_view text, std::size_t pos) const;
  Fixed Advance(char32_t codePoint) const;

  Measure measure_;
  std::array<std::int32_t, 256> byteAdvance_{};
  mutable std::unordered_map<char32_t, Fixed> measured_;
};

}  // namespace vcl
