#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "vcl/controls/controls.h"

class QPainter;

namespace vcl {

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

template <>
struct EnumNames<TBevelCut> {
  static constexpr std::array<std::pair<std::string_view, TBevelCut>, 4> kNames{{
      {"bvNone", TBevelCut::bvNone},
      {"bvLowered", TBevelCut::bvLowered},
      {"bvRaised", TBevelCut::bvRaised},
      {"bvSpace", TBevelCut::bvSpace},
  }};
};

// A plain area with a one-pixel bevel round its edge that holds other
// controls; aligned children stay inside the bevel.
class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* owner);

  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut bevel);
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  QRect AlignRect() const override;
  const PropertyTable<TComponent>& Properties() const override;

 private:
  void Paint(QPainter& painter) const;

  TBevelCut bevelOuter_ = TBevelCut::bvRaised;
  std::string caption_;
};

}  // namespace vcl
