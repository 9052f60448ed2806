#include "vcl/text/memo_wrap_index.h"

#include <algorithm>
#include <iterator>

namespace vcl {
namespace {

// Without wrapping, how many bytes of a long line lie between two remembered
// pen positions: the most that is measured to place a sideways scrolled line.
constexpr std::size_t kCheckpointBytes = 4096;

}  // namespace

void WrapIndex::Rebuild(const GlyphAdvances& advances, WrapMode mode, Fixed width) {
  mode_ = mode;
  width_ = width;
  lineCount_ = 0;
  firstVisual_ = {0};
  starts_ = {};
  widest_ = 0;
  checkpoints_ = {};
  Extend(advances);
}

void WrapIndex::Extend(const GlyphAdvances& advances) {
  const std::int32_t* table = advances.ByteTable().data();
  const int count = lines_.Count();
  for (int line = lineCount_; line < count; ++line) {
    const std::string_view text = lines_.Strings(line);
    if (mode_ == WrapMode::Word) {
      WrapLine(text, table, advances);
      firstVisual_.push_back(static_cast<std::int64_t>(starts_.size()));
    } else {
      MeasureLine(line, text, table, advances);
    }
  }
  lineCount_ = count;
}

// The hot loop of every relayout: one table lookup and one addition per byte
// of a listing.
void WrapIndex::WrapLine(std::string_view text, const std::int32_t* table,
                         const GlyphAdvances& advances) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  const Fixed space = table[static_cast<unsigned char>(' ')];
  starts_.push_back(0);
  std::size_t lineStart = 0;
  std::size_t breakAfter = 0;  // just past the last space on this screen line
  Fixed x = 0;                 // pen position from the screen line's start
  Fixed xAtBreak = 0;
  std::size_t i = 0;
  while (i < size) {
    const unsigned char byte = bytes[i];
    if (byte == ' ') {
      x += space;
      breakAfter = ++i;
      xAtBreak = x;
      continue;
    }
    Fixed advance = table[byte];
    std::uint32_t length = 1;
    if (advance == GlyphAdvances::kNotTabled) {
      const GlyphAdvances::Step step = advances.At(text, i);
      advance = step.advance;
      length = step.length;
    }
    if (x + advance > width_ && i > lineStart) {
      if (breakAfter > lineStart) {
        x -= xAtBreak;
        lineStart = breakAfter;
      } else {
        x = 0;
        lineStart = i;
      }
      starts_.push_back(lineStart);
      // The word carried over may itself be wider than a screen line.
      if (x + advance > width_ && i > lineStart) {
        x = 0;
        lineStart = i;
        starts_.push_back(lineStart);
      }
    }
    x += advance;
    i += length;
  }
}

void WrapIndex::MeasureLine(int line, std::string_view text, const std::int32_t* table,
                            const GlyphAdvances& advances) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  Fixed x = 0;
  std::size_t i = 0;
  while (i < size) {
    const std::size_t stretchEnd = std::min(size, i + kCheckpointBytes);
    while (i < stretchEnd) {
      const std::int32_t advance = table[bytes[i]];
      if (advance != GlyphAdvances::kNotTabled) {
        x += advance;
        ++i;
      } else {
        const GlyphAdvances::Step step = advances.At(text, i);
        x += step.advance;
        i += step.length;
      }
    }
    if (i < size) checkpoints_.push_back({line, {i, x}});
  }
  widest_ = std::max(widest_, x);
}

std::int64_t WrapIndex::VisualCount() const {
  return mode_ == WrapMode::Word ? firstVisual_.back() : lineCount_;
}

VisualLine WrapIndex::Visual(std::int64_t index) const {
  if (mode_ == WrapMode::None) {
    const int line = static_cast<int>(index);
    return {line, 0, lines_.Strings(line).size()};
  }
  const auto after = std::upper_bound(firstVisual_.begin(), firstVisual_.end(), index);
  const int line = static_cast<int>(after - firstVisual_.begin()) - 1;
  const auto at = static_cast<std::size_t>(index);
  const std::size_t end = index + 1 < *after ? starts_[at + 1] : lines_.Strings(line).size();
  return {line, starts_[at], end};
}

std::int64_t WrapIndex::VisualOf(TextPosition position) const {
  const int line = std::clamp(position.line, 0, std::max(lineCount_ - 1, 0));
  if (mode_ == WrapMode::None || lineCount_ == 0) return line;
  const auto first = starts_.begin() + firstVisual_[static_cast<std::size_t>(line)];
  const auto last = starts_.begin() + firstVisual_[static_cast<std::size_t>(line) + 1];
  return (std::upper_bound(first, last, position.offset) - starts_.begin()) - 1;
}

template <class Key, class Less>
PenPosition WrapIndex::LastPenBefore(int line, Key key, Less keyLess) const {
  const auto byLine = [](const Checkpoint& point, int value) { return point.line < value; };
  const auto first = std::lower_bound(checkpoints_.begin(), checkpoints_.end(), line, byLine);
  const auto last = std::lower_bound(first, checkpoints_.end(), line + 1, byLine);
  const auto after = std::upper_bound(first, last, key, [&](Key value, const Checkpoint& point) {
    return keyLess(value, point.pen);
  });
  return after == first ? PenPosition{} : std::prev(after)->pen;
}

PenPosition WrapIndex::PenBeforeOffset(int line, std::size_t offset) const {
  return LastPenBefore(
      line, offset, [](std::size_t value, const PenPosition& pen) { return value < pen.offset; });
}

PenPosition WrapIndex::PenBeforeX(int line, Fixed x) const {
  return LastPenBefore(line, x, [](Fixed value, const PenPosition& pen) { return value < pen.x; });
}

}  // namespace vcl
