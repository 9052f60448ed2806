/*
 * Keeps each control's bounds, colour, font and alignment as model state and pushes them to its Qt
 * widget. A setter stores its value and calls an Apply method; a change of size goes through
 * ChangeBounds to Resized, which by default makes a container arrange its own children, so a
 * resize travels down the tree. AlignControls places aligned children first and then lets the
 * others follow their anchors, measured against the distances RememberAnchorDistances stored last.
 */
#include "vcl/controls/controls.h"

#include <QCursor>
#include <QPalette>
#include <QWidget>
#include <algorithm>

#include "vcl/components/property_table.h"
#include "vcl/controls/align_layout.h"

namespace vcl {

namespace {

Qt::CursorShape ToQtCursor(TCursor cursor) {
  switch (cursor) {
    case TCursor::crHSplit: return Qt::SplitHCursor;
    case TCursor::crVSplit: return Qt::SplitVCursor;
    case TCursor::crDefault: break;
  }
  return Qt::ArrowCursor;
}

// A setter of one field of a control's font.
template <class V>
ComponentProperties::Setter FontField(V TFont::*field) {
  // A font field cannot be set on its own: the setter copies the current font, changes one member
  // and hands the whole back. SetFont then also ends inheriting the parent's font.
  return [field](TComponent& component, const DfmValue& value, PropertyContext& context) {
    auto& control = static_cast<TControl&>(component);
    TFont font = control.Font();
    font.*field = context.As<V>(value);
    control.SetFont(font);
  };
}

}  // namespace

// ApplyColor is virtual, but during construction this class's version runs, even where a derived
// class overrides it.
TControl::TControl(TComponent* owner, QWidget* widget, Background background, TColor color)
    : TComponent(owner), widget_(widget), background_(background), color_(color) {
  // The font waits for the parent, or for the description to set one.
  ApplyColor();
}

// Leaving the parent's list first keeps a dangling pointer out of it. The widget pointer is a
// QPointer, which turns null when Qt deletes the widget, so the delete then does nothing.
TControl::~TControl() {
  if (parent_ != nullptr) parent_->RemoveControl(*this);
  // Normally the form's window has already taken the widget with it.
  delete widget_.data();
}

const ComponentProperties& TControl::Table() {
  static const ComponentProperties table{
      {"Left", Setter(&TControl::SetLeft)},
      {"Top", Setter(&TControl::SetTop)},
      {"Width", Setter(&TControl::SetWidth)},
      {"Height", Setter(&TControl::SetHeight)},
      {"Align", Setter(&TControl::SetAlign)},
      {"Anchors", Setter(&TControl::SetAnchors)},
      {"Color", Setter(&TControl::SetColor)},
      {"ParentColor", Setter(&TControl::SetParentColor)},
      {"Cursor", Setter(&TControl::SetCursor)},
      {"Visible", Setter(&TControl::SetVisible)},
      {"ParentFont", Setter(&TControl::SetParentFont)},
      {"Font.Name", FontField(&TFont::Name)},
      {"Font.Height", FontField(&TFont::Height)},
      {"Font.Style", FontField(&TFont::Style)},
      {"Font.Color", FontField(&TFont::Color)},
  };
  return table;
}

const ComponentProperties& TControl::Properties() const { return Table(); }

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_ != nullptr) parent_->RemoveControl(*this);
  parent_ = parent;
  if (parent_ == nullptr) return;
  parent_->AddControl(*this);
  // Qt hides a widget when its parent changes, so the visibility has to be set again after this.
  widget_->setParent(parent_->ClientWidget());
  // The inherited font is written straight to the field, since SetFont would clear the flag that
  // asks for inheriting. The colour below works the same way.
  if (parentFont_) {
    font_ = parent_->Font();
    ApplyFont();
  }
  if (parentColor_) {
    color_ = parent_->Color();
    ApplyColor();
  }
  ApplyBounds();
  widget_->setVisible(visible_);
  // The distances depend on the parent's client size, so they can be measured only now that there
  // is a parent.
  RememberAnchorDistances();
  if (align_ != TAlign::alNone) parent_->AlignControls();
}

void TControl::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
void TControl::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
void TControl::SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

void TControl::SetBounds(int left, int top, int width, int height) {
  const QRect bounds(left, top, std::max(0, width), std::max(0, height));
  // Unchanged bounds stop here, which spares the parent a needless arrangement.
  if (bounds == bounds_) return;
  ChangeBounds(bounds);
  RememberAnchorDistances();
  // The parent may override what was just asked for: a top-aligned control keeps its new height
  // but gets its left, top and width from the arrangement.
  if (parent_ != nullptr && align_ != TAlign::alNone) parent_->AlignControls();
}

// Runs inside the parent's AlignControls loop; going through SetBounds instead would start that
// method again from within itself.
void TControl::PlaceAligned(const QRect& bounds) {
  if (bounds == bounds_) return;
  ChangeBounds(bounds);
  RememberAnchorDistances();
}

void TControl::ChangeBounds(const QRect& bounds) {
  // Compared before the old bounds are overwritten. A mere move skips Resized, because children
  // are placed relative to this control.
  const bool resized = bounds.size() != bounds_.size();
  bounds_ = bounds;
  ApplyBounds();
  if (resized) Resized();
}

void TControl::ApplyBounds() { widget_->setGeometry(bounds_); }

void TControl::RememberAnchorDistances() {
  if (parent_ == nullptr) return;
  const QSize client = parent_->ClientSize();
  // The right edge is x plus width, one past the last column; QRect::right() would give one less.
  // FollowAnchors counts the same way.
  rightDistance_ = client.width() - (bounds_.x() + bounds_.width());
  bottomDistance_ = client.height() - (bounds_.y() + bounds_.height());
}

// Recomputes the bounds from the stored distances. A control at left 150, width 40 in a parent 200
// wide has a right distance of 10. When the parent grows to 260, its right edge belongs at 250:
// with akRight alone it moves to left 210, with akLeft as well it stays at 150 and widens to 100.
void TControl::FollowAnchors(QSize parentClient) {
  if (align_ != TAlign::alNone) return;
  QRect bounds = bounds_;
  if (anchors_.Contains(TAnchorKind::akRight)) {
    const int right = parentClient.width() - rightDistance_;
    if (anchors_.Contains(TAnchorKind::akLeft)) {
      bounds.setWidth(std::max(0, right - bounds.x()));
    } else {
      bounds.moveLeft(right - bounds.width());
    }
  }
  if (anchors_.Contains(TAnchorKind::akBottom)) {
    const int bottom = parentClient.height() - bottomDistance_;
    if (anchors_.Contains(TAnchorKind::akTop)) {
      bounds.setHeight(std::max(0, bottom - bounds.y()));
    } else {
      bounds.moveTop(bottom - bounds.height());
    }
  }
  // The distances are deliberately not measured again. A control squeezed to width 0 by a small
  // parent gets its old width back when the parent grows again.
  if (bounds != bounds_) ChangeBounds(bounds);
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_ != nullptr) parent_->AlignControls();
}

void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  // FollowAnchors leaves the distance of an unanchored edge as it was, so it may be out of date.
  // Measuring here makes a newly anchored edge start from its present place.
  RememberAnchorDistances();
}

void TControl::SetColor(TColor color) {
  color_ = color;
  parentColor_ = false;
  ApplyColor();
}

// Without a parent the flag just waits for SetParent. Turning it off keeps the current colour.
void TControl::SetParentColor(bool parentColor) {
  parentColor_ = parentColor;
  if (parentColor_ && parent_ != nullptr) {
    color_ = parent_->Color();
    ApplyColor();
  }
}

void TControl::SetFont(const TFont& font) {
  font_ = font;
  parentFont_ = false;
  ApplyFont();
}

void TControl::SetParentFont(bool parentFont) {
  parentFont_ = parentFont;
  if (parentFont_ && parent_ != nullptr) {
    font_ = parent_->Font();
    ApplyFont();
  }
}

void TControl::SetCursor(TCursor cursor) {
  cursor_ = cursor;
  widget_->setCursor(ToQtCursor(cursor));
}

void TControl::SetVisible(bool visible) {
  visible_ = visible;
  // Until there is a parent the choice is only stored; SetParent applies it.
  if (parent_ != nullptr) widget_->setVisible(visible);
}

void TControl::ApplyFont() {
  widget_->setFont(ToQFont(font_));
  // Starting from the widget's present palette keeps the background colour that ApplyColor put
  // there.
  QPalette palette = widget_->palette();
  palette.setColor(QPalette::WindowText, ToQColor(font_.Color));
  palette.setColor(QPalette::Text, ToQColor(font_.Color));
  widget_->setPalette(palette);
}

void TControl::ApplyColor() {
  QPalette palette = widget_->palette();
  // The palette gets the colour even when the background is not filled; TImage::Paint reads it
  // from there.
  palette.setColor(QPalette::Window, ToQColor(color_));
  widget_->setPalette(palette);
  widget_->setAutoFillBackground(background_ == Background::Filled);
}

const ComponentProperties& TWinControl::Table() {
  static const ComponentProperties table(TControl::Table(),
                                         {{"TabOrder", Setter(&TWinControl::SetTabOrder)}});
  return table;
}

// Takes in controls only; for any other component it changes nothing and returns false.
bool TWinControl::InsertChild(TComponent& child) {
  auto* control = dynamic_cast<TControl*>(&child);
  if (control == nullptr) return false;
  control->SetParent(this);
  return true;
}

void TWinControl::AddControl(TControl& control) { controls_.push_back(&control); }

void TWinControl::RemoveControl(TControl& control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), &control), controls_.end());
}

void TWinControl::AlignControls() {
  // Nothing is arranged while loading; Loaded calls this method afterwards.
  if (Loading()) return;
  std::vector<AlignRequest> requests;
  std::vector<TControl*> aligned;
  for (TControl* control : controls_) {
    // Hidden controls take up no space. The two vectors grow together, so an index means the same
    // control in both.
    if (control->Align() == TAlign::alNone || !control->Visible()) continue;
    requests.push_back({control->Align(), control->BoundsRect().size()});
    aligned.push_back(control);
  }
  const std::vector<QRect> placed = ArrangeAligned(AlignRect(), requests);
  for (std::size_t i = 0; i < aligned.size(); ++i) aligned[i]->PlaceAligned(placed[i]);
  const QSize client = ClientSize();
  // Aligned children return at once from FollowAnchors, so only alNone ones can move here.
  for (TControl* control : controls_) control->FollowAnchors(client);
}

}  // namespace vcl
