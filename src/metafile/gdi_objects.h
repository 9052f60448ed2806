#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "metafile/canvas.h"

namespace metafile {

// The objects a metafile creates and selects, as the file describes them:
// sizes are in logical units.

struct LogPen {
  enum class Style { Solid, Dash, Dot, DashDot, DashDotDot, Null };
  Style style = Style::Solid;
  double width = 0;  // 0: one pixel whatever the mapping
  Color color;
};

struct LogBrush {
  enum class Style { Solid, Null, Hatched, Pattern };
  Style style = Style::Solid;
  Color color{255, 255, 255};
  Hatch hatch = Hatch::Horizontal;
  std::shared_ptr<const bmp::Image> pattern;  // for Style::Pattern, never null there
};

struct LogFont {
  double height = 0;      // < 0: character height; > 0: cell height; 0: the default
  double width = 0;       // average character width; 0: the face's own proportions
  double escapement = 0;  // tenths of a degree, counter-clockwise
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  std::string face;  // UTF-8
};

// The codes both metafile formats use for colours, pens and brushes.
// A colour reference: red in the low byte, then green and blue.
Color ColorFromRef(std::uint32_t colorRef);
// The line style in the low four bits of a pen's style.
LogPen::Style PenStyleFromCode(std::uint32_t style);
// A brush from its style, colour reference and hatch numbers; a kind that
// cannot be shown fills with its colour.
LogBrush BrushFromCodes(std::uint32_t style, std::uint32_t colorRef, std::uint32_t hatch);

// One entry of a file's object table. Palettes, regions, colour spaces and
// brushes of a kind that cannot be shown are Other: they hold a place but
// selecting them changes nothing.
struct GdiObject {
  enum class Kind { Other, Pen, Brush, Font };
  Kind kind = Kind::Other;
  LogPen pen;
  LogBrush brush;
  LogFont font;

  static GdiObject Of(LogPen pen) { return {Kind::Pen, std::move(pen), {}, {}}; }
  static GdiObject Of(LogBrush brush) { return {Kind::Brush, {}, std::move(brush), {}}; }
  static GdiObject Of(LogFont font) { return {Kind::Font, {}, {}, std::move(font)}; }
};

// The file's table of objects, of the size its header gives. Slots are made
// as they are first used, so a header's claim costs nothing by itself.
class ObjectTable {
 public:
  explicit ObjectTable(std::size_t capacity) : capacity_(capacity) {}

  // Puts `object` in the lowest free slot; false when the table is full.
  bool Add(GdiObject object) {
    for (auto& slot : slots_) {
      if (!slot) {
        slot = std::move(object);
        return true;
      }
    }
    if (slots_.size() >= capacity_) return false;
    slots_.emplace_back(std::move(object));
    return true;
  }
  // Puts `object` at `index`, replacing what was there; false outside the table.
  bool Put(std::size_t index, GdiObject object) {
    if (index >= capacity_) return false;
    if (index >= slots_.size()) slots_.resize(index + 1);
    slots_[index] = std::move(object);
    return true;
  }
  const GdiObject* Find(std::size_t index) const {
    return index < slots_.size() && slots_[index] ? &*slots_[index] : nullptr;
  }
  void Remove(std::size_t index) {
    if (index < slots_.size()) slots_[index].reset();
  }

 private:
  std::size_t capacity_;
  std::vector<std::optional<GdiObject>> slots_;
};

}  // namespace metafile
