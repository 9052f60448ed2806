#pragma once

#include <QKeySequence>
#include <optional>
#include <string>

#include "vcl/components/property_table.h"

namespace vcl {

// A shortcut as a form description writes it: the key's code in the low
// byte (letters and digits as their upper-case characters, F1 to F12 as
// 0x70 to 0x7B) and the modifiers in the bits above it.
using TShortCut = int;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;

// The key sequence `shortCut` stands for: empty for 0 (no shortcut),
// nullopt for a key or a modifier bit this toolkit does not know.
std::optional<QKeySequence> KeySequenceOf(TShortCut shortCut);

// The setter of a ShortCut property: a value KeySequenceOf does not know
// stops the form's build.
template <class T>
ComponentProperties::Setter ShortCutSetter(void (T::*set)(TShortCut)) {
  return [set](TComponent& component, const DfmValue& value, PropertyContext& context) {
    const TShortCut shortCut = context.As<int>(value);
    if (!KeySequenceOf(shortCut)) context.Fail("unknown shortcut " + std::to_string(shortCut));
    (static_cast<T&>(component).*set)(shortCut);
  };
}

}  // namespace vcl
