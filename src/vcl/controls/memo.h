#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "vcl/controls/controls.h"
#include "vcl/text/strings.h"

namespace vcl {

class MemoView;

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

template <>
struct EnumNames<TScrollStyle> {
  static constexpr std::array<std::pair<std::string_view, TScrollStyle>, 4> kNames{{
      {"ssNone", TScrollStyle::ssNone},
      {"ssHorizontal", TScrollStyle::ssHorizontal},
      {"ssVertical", TScrollStyle::ssVertical},
      {"ssBoth", TScrollStyle::ssBoth},
  }};
};

// A box of text lines that the user reads, selects and copies but cannot
// edit. The lines are 8-bit strings kept exactly as added.
class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* owner) : TMemo(owner, std::make_unique<TStrings>()) {}
  ~TMemo() override;

  const std::unique_ptr<TStrings> Lines;

  // Every line followed by CR LF.
  std::string Text() const { return Lines->Text(); }
  // The length of Text(), without building it.
  std::size_t GetTextLen() const { return Lines->TextLength(); }
  void Clear() { Lines->Clear(); }

  // The text can never be edited here; the setting is kept for the form
  // description.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle scrollBars);
  // Lines wrap only with WordWrap and no horizontal scroll bar: a memo with
  // one scrolls sideways, one screen line per line, whatever WordWrap says.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool wordWrap);

  MemoView* View() const;

  const PropertyTable<TComponent>& Properties() const override;

 private:
  // Makes the lines before the view that shows them.
  TMemo(TComponent* owner, std::unique_ptr<TStrings> lines);

  void ApplyWrap();

  bool readOnly_ = false;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
  bool wordWrap_ = true;
};

}  // namespace vcl
