#pragma once

#include <vector>

#include "vcl/controls/controls.h"

class QPainter;
class QSizeGrip;

namespace vcl {

// One field of a status bar.
struct TStatusPanel {
  int Width = 50;
};

// The bar along the bottom of a window: its panels side by side from the
// left, each an empty sunken frame, and a grip for resizing the window at the
// right end.
class TStatusBar : public TWinControl {
 public:
  explicit TStatusBar(TComponent* owner);

  std::vector<TStatusPanel>& Panels() { return panels_; }
  const std::vector<TStatusPanel>& Panels() const { return panels_; }
  // With SimplePanel the bar shows one frame across its whole width instead
  // of its panels.
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool simple);

  const PropertyTable<TComponent>& Properties() const override;

 protected:
  void Resized() override;

 private:
  void Paint(QPainter& painter) const;

  std::vector<TStatusPanel> panels_;
  bool simplePanel_ = false;
  QSizeGrip* grip_;
};

}  // namespace vcl
