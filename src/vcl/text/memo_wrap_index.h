#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "vcl/text/memo_advances.h"
#include "vcl/text/strings.h"

namespace vcl {

enum class WrapMode {
  Word,  // long lines continue on the next screen line, broken after spaces
  None,  // one screen line per line, scrolled sideways
};

// A place in the text: a line and a byte offset within it, on a unit boundary.
struct TextPosition {
  int line = 0;
  std::size_t offset = 0;
  friend auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

// One screen line: bytes [begin, end) of a line.
struct VisualLine {
  int line = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
};

// A known pen position on a line, from which measuring can continue.
struct PenPosition {
  std::size_t offset = 0;
  Fixed x = 0;
};

// Splits lines into screen lines. With word wrap a line breaks after the
// last space that still fits in the width; spaces themselves never force a
// break (they hang past the edge), and a word wider than the width breaks
// before the first unit that does not fit. Every screen line holds at least
// one unit, however narrow the width.
//
// The index keeps, per line, the number of its first screen line, and per
// screen line its start offset, so finding the screen line of a position or
// the line of a screen line is a binary search. Without wrapping it keeps the
// widest line's width and, for long lines, a pen position every few thousand
// bytes, so that only a short stretch is measured to find where a sideways
// scrolled view starts.
class WrapIndex {
 public:
  explicit WrapIndex(const TStrings& lines) : lines_(lines) {}

  // Forgets everything and lays out all lines.
  void Rebuild(const GlyphAdvances& advances, WrapMode mode, Fixed width);
  // Lays out the lines added since the last Rebuild or Extend.
  void Extend(const GlyphAdvances& advances);

  WrapMode Mode() const { return mode_; }
  Fixed Width() const { return width_; }
  int LineCount() const { return lineCount_; }
  std::int64_t VisualCount() const;
  // `index` must be in 0..VisualCount()-1.
  VisualLine Visual(std::int64_t index) const;
  // The screen line on which `position` is shown: a position at a break
  // belongs to the screen line that starts there.
  std::int64_t VisualOf(TextPosition position) const;

  // The width of the widest line; only kept without wrapping.
  Fixed WidestLine() const { return widest_; }
  // A pen position on `line` at or before `offset`, and one at or before the
  // pen position `x`; both at the line's start with wrapping.
  PenPosition PenBeforeOffset(int line, std::size_t offset) const;
  PenPosition PenBeforeX(int line, Fixed x) const;

 private:
  struct Checkpoint {
    int line = 0;
    PenPosition pen;
  };

  void WrapLine(std::string_view text, const std::int32_t* table, const GlyphAdvances& advances);
  void MeasureLine(int line, std::string_view text, const std::int32_t* table,
                   const GlyphAdvances& advances);
  // The last checkpoint of `line` whose pen is not past `key`, or the line's
  // start.
  template <class Key, class Less>
  PenPosition LastPenBefore(int line, Key key, Less keyLess) const;

  const TStrings& lines_;
  WrapMode mode_ = WrapMode::Word;
  Fixed width_ = 0;
  int lineCount_ = 0;
  // With word wrap: firstVisual_[i] is the first screen line of line i, with
  // one more entry for the end; starts_ holds each screen line's start offset.
  std::vector<std::int64_t> firstVisual_{0};
  std::vector<std::size_t> starts_;
  // Without wrapping.
  Fixed widest_ = 0;
  std::vector<Checkpoint> checkpoints_;
};

}  // namespace vcl
