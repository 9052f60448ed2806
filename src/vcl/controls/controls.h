#pragma once

#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/base/colors.h"
#include "vcl/base/enum_set.h"
#include "vcl/base/font.h"
#include "vcl/components/classes.h"

namespace vcl {

class TWinControl;

// How a control takes its place in its parent: stacked against an edge, or
// filling what the edge-aligned ones leave.
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TAnchorKind { akLeft, akTop, akRight, akBottom };
using TAnchors = EnumSet<TAnchorKind>;
enum class TCursor { crDefault, crHSplit, crVSplit };

template <>
struct EnumNames<TAlign> {
  static constexpr std::array<std::pair<std::string_view, TAlign>, 6> kNames{{
      {"alNone", TAlign::alNone},
      {"alTop", TAlign::alTop},
      {"alBottom", TAlign::alBottom},
      {"alLeft", TAlign::alLeft},
      {"alRight", TAlign::alRight},
      {"alClient", TAlign::alClient},
  }};
};
template <>
struct EnumNames<TAnchorKind> {
  static constexpr std::array<std::pair<std::string_view, TAnchorKind>, 4> kNames{{
      {"akLeft", TAnchorKind::akLeft},
      {"akTop", TAnchorKind::akTop},
      {"akRight", TAnchorKind::akRight},
      {"akBottom", TAnchorKind::akBottom},
  }};
};
template <>
struct EnumNames<TCursor> {
  static constexpr std::array<std::pair<std::string_view, TCursor>, 3> kNames{{
      {"crDefault", TCursor::crDefault},
      {"crHSplit", TCursor::crHSplit},
      {"crVSplit", TCursor::crVSplit},
  }};
};

// Whether a control paints its background in its colour or lets its
// parent show through.
enum class Background { Filled, Transparent };

// A component with a place on the form, shown by a widget. The model
// (bounds, alignment, anchors, colour, font) is kept here and pushed to the
// widget; the widget belongs to the form's window and dies with it.
class TControl : public TComponent {
 public:
  ~TControl() override;

  QWidget* Widget() const { return widget_; }
  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  int Left() const { return bounds_.x(); }
  int Top() const { return bounds_.y(); }
  int Width() const { return bounds_.width(); }
  int Height() const { return bounds_.height(); }
  QRect BoundsRect() const { return bounds_; }
  void SetLeft(int left);
  void SetTop(int top);
  void SetWidth(int width);
  void SetHeight(int height);
  // Moves and sizes the control; an aligned control's parent then arranges
  // its children again.
  void SetBounds(int left, int top, int width, int height);

  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);
  TAnchors Anchors() const { return anchors_; }
  void SetAnchors(TAnchors anchors);

  TColor Color() const { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const { return parentColor_; }
  void SetParentColor(bool parentColor);
  const TFont& Font() const { return font_; }
  void SetFont(const TFont& font);
  bool ParentFont() const { return parentFont_; }
  void SetParentFont(bool parentFont);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor cursor);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  const PropertyTable<TComponent>& Properties() const override;
  static const PropertyTable<TComponent>& Table();

  // Called by the parent's alignment: takes `bounds` without asking the
  // parent to align again.
  void PlaceAligned(const QRect& bounds);
  // Called when the parent's client area changed size: anchored edges keep
  // their distance from the parent's right and bottom edges.
  void FollowAnchors(QSize parentClient);

 protected:
  TControl(TComponent* owner, QWidget* widget, Background background, TColor color);

  // The widget a new control's widget starts in, until it gets a parent.
  static QWidget* HostOf(TComponent* owner) {
    return owner != nullptr ? owner->HostWidget() : nullptr;
  }

  // The size changed; containers arrange their children here.
  virtual void Resized() {}
  virtual void ApplyBounds();
  virtual void ApplyFont();
  virtual void ApplyColor();

 private:
  void ChangeBounds(const QRect& bounds);
  void RememberAnchorDistances();

  QPointer<QWidget> widget_;
  TWinControl* parent_ = nullptr;
  QRect bounds_;
  TAlign align_ = TAlign::alNone;
  TAnchors anchors_{TAnchorKind::akLeft, TAnchorKind::akTop};
  // Distances of the right and bottom edges from the parent's, kept for
  // anchoring to those edges.
  int rightDistance_ = 0;
  int bottomDistance_ = 0;
  Background background_;
  TColor color_;
  bool parentColor_ = true;
  TFont font_;
  bool parentFont_ = true;
  TCursor cursor_ = TCursor::crDefault;
  bool visible_ = true;
};

// A control that holds other controls and arranges the aligned ones.
class TWinControl : public TControl {
 public:
  const std::vector<TControl*>& Controls() const { return controls_; }
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }

  // The widget the child controls' widgets live in.
  virtual QWidget* ClientWidget() const { return Widget(); }
  virtual QSize ClientSize() const { return BoundsRect().size(); }
  // The part of the client area that aligned children share.
  virtual QRect AlignRect() const { return QRect(QPoint(0, 0), ClientSize()); }
  // Places the aligned children and moves the anchored ones.
  void AlignControls();

  bool InsertChild(TComponent& child) override;
  void Loaded() override { AlignControls(); }
  static const PropertyTable<TComponent>& Table();

 protected:
  using TControl::TControl;
  void Resized() override { AlignControls(); }

 private:
  friend class TControl;
  void AddControl(TControl& control);
  void RemoveControl(TControl& control);

  std::vector<TControl*> controls_;
  int tabOrder_ = -1;
};

}  // namespace vcl
