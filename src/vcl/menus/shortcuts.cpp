#include "vcl/menus/shortcuts.h"

#include <array>
#include <utility>

namespace vcl {

namespace {

constexpr TShortCut kKeyBits = 0xFF;

constexpr std::array<std::pair<TShortCut, Qt::KeyboardModifier>, 3> kModifiers{{
    {scShift, Qt::ShiftModifier},
    {scCtrl, Qt::ControlModifier},
    {scAlt, Qt::AltModifier},
}};

// Ranges of key codes that map one to one onto a range of Qt's keys.
struct KeyRange {
  int first;
  int last;
  Qt::Key firstKey;
};

constexpr std::array<KeyRange, 3> kKeyRanges{{
    {'0', '9', Qt::Key_0},
    {'A', 'Z', Qt::Key_A},
    {0x70, 0x7B, Qt::Key_F1},
}};

}  // namespace

std::optional<QKeySequence> KeySequenceOf(TShortCut shortCut) {
  if (shortCut == 0) return QKeySequence();
  TShortCut rest = shortCut & ~kKeyBits;
  Qt::KeyboardModifiers modifiers;
  for (const auto& [bit, modifier] : kModifiers) {
    if ((rest & bit) == 0) continue;
    modifiers |= modifier;
    rest &= ~bit;
  }
  if (rest != 0) return std::nullopt;
  const int code = shortCut & kKeyBits;
  for (const KeyRange& range : kKeyRanges) {
    if (code < range.first || code > range.last) continue;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(range.firstKey + (code - range.first))));
  }
  return std::nullopt;
}

}  // namespace vcl
