#include "vcl/text/memo_advances.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace vcl {
namespace {

// Table entries are 32-bit; no real glyph comes anywhere near this.
constexpr Fixed kLargestTabledAdvance = std::numeric_limits<std::int32_t>::max();

}  // namespace

GlyphAdvances::GlyphAdvances(Measure measure) : measure_(std::move(measure)) {
  for (std::size_t byte = 0; byte < byteAdvance_.size(); ++byte) {
    if (byte >= 0x80) {
      byteAdvance_[byte] = kNotTabled;
      continue;
    }
    const char text = static_cast<char>(byte);
    const Fixed advance = Advance(DecodeDisplayUnit(std::string_view(&text, 1), 0).codePoint);
    byteAdvance_[byte] =
        static_cast<std::int32_t>(std::clamp<Fixed>(advance, 0, kLargestTabledAdvance));
  }
}

GlyphAdvances::Step GlyphAdvances::Untabled(std::string_view text, std::size_t pos) const {
  const DisplayUnit unit = DecodeDisplayUnit(text, pos);
  return {unit.length, Advance(unit.codePoint)};
}

Fixed GlyphAdvances::Advance(char32_t codePoint) const {
  const auto known = measured_.find(codePoint);
  if (known != measured_.end()) return known->second;
  const Fixed advance = std::max<Fixed>(measure_(codePoint), 0);
  measured_.emplace(codePoint, advance);
  return advance;
}

}  // namespace vcl
