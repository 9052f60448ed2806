#pragma once

#include "metafile/canvas.h"

namespace metafile {

// Measures where a playback draws, ignoring clipping: the rectangle around
// every figure, image and (roughly) every piece of text.
class BoundsCanvas : public Canvas {
 public:
  void DrawPath(const Path& path, const Pen* pen, const Brush* brush, FillRule rule,
                const Background& background) override;
  double DrawText(const TextRun& run) override;
  void DrawImage(const ImageBlit& blit) override;
  void Save() override {}
  void Restore() override {}
  void Clip(const Path&, ClipMode) override {}
  void ResetClip() override {}

  bool Empty() const { return empty_; }
  const Rect& Bounds() const { return bounds_; }

 private:
  void Include(Point p);

  bool empty_ = true;
  Rect bounds_;
};

}  // namespace metafile
