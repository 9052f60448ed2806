/*
 * Declares a text label that keeps its caption, alignment and AutoSize flag itself and shows them
 * through a QLabel held by the base class as its widget.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "vcl/controls/controls.h"

class QLabel;

namespace vcl {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

template <>
struct EnumNames<TAlignment> {
  // A new alignment needs a pair here, a larger array size and a case in ToQtAlignment, which
  // otherwise falls back to left.
  static constexpr std::array<std::pair<std::string_view, TAlignment>, 3> kNames{{
      {"taLeftJustify", TAlignment::taLeftJustify},
      {"taRightJustify", TAlignment::taRightJustify},
      {"taCenter", TAlignment::taCenter},
  }};
};

// A line of text on its parent's background. With AutoSize (the default) it
// takes the size of its text.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment alignment);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool autoSize);

  const PropertyTable<TComponent>& Properties() const override;
  // FitText does nothing while loading, so the size is worked out here.
  void Loaded() override { FitText(); }

 protected:
  void ApplyFont() override;

 private:
  // The cast relies on the constructor, which always passes a QLabel to TControl.
  QLabel* Label() const;
  void FitText();

  std::string caption_;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool autoSize_ = true;
};

}  // namespace vcl
