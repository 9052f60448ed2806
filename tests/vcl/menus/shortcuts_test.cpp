/*
 * Checks the conversion of numeric shortcuts, a key code combined with modifier bits, into Qt key
 * sequences. Refused values must give an empty optional, and accepted ones are compared through
 * Qt's portable text.
 */
#include "vcl/menus/shortcuts.h"

#include <gtest/gtest.h>

#include <QKeySequence>
#include <optional>

namespace vcl_test {
namespace {

TEST(ShortCuts, StandForTheirKeysWithTheirModifiers) {
  struct Case {
    vcl::TShortCut shortCut;
    const char* keys;  // in Qt's portable text; null: refused
  };
  // Zero is not a refusal: the optional holds a value, a key sequence whose text is empty. A
  // modifier without a key is refused.
  const Case cases[] = {
      {0, ""},
      {vcl::scCtrl | 'O', "Ctrl+O"},
      {vcl::scCtrl | 'S', "Ctrl+S"},
      {vcl::scCtrl | 'Q', "Ctrl+Q"},
      {'A', "A"},
      {'Z', "Z"},
      {vcl::scShift | vcl::scCtrl | vcl::scAlt | '0', "Ctrl+Alt+Shift+0"},
      {vcl::scAlt | '9', "Alt+9"},
      {0x70, "F1"},
      {vcl::scShift | 0x7B, "Shift+F12"},
      // Keys and modifier bits outside the table.
      {'a', nullptr},
      {'@', nullptr},
      {'[', nullptr},
      {0x7C, nullptr},
      {vcl::scCtrl, nullptr},
      {0x1000 | 'A', nullptr},
      {0x10000 | 'A', nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QKeySequence> keys = vcl::KeySequenceOf(c.shortCut);
    if (c.keys == nullptr) {
      EXPECT_FALSE(keys.has_value()) << c.shortCut;
    } else {
      // This has to be an ASSERT, since the next line dereferences the optional.
      ASSERT_TRUE(keys.has_value()) << c.shortCut;
      EXPECT_EQ(keys->toString(QKeySequence::PortableText).toStdString(), c.keys) << c.shortCut;
    }
  }
}

}  // namespace
}  // namespace vcl_test
