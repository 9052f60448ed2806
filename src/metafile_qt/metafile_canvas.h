#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <cstddef>
#include <utility>

#include "metafile/canvas.h"

class QPainter;

namespace metafile_qt {

// Draws a played metafile with a QPainter, clipped to `area`. Drawing stops
// once an estimate of the work done passes a budget: a small hostile file
// can ask for millions of fills of the whole picture, and painting must
// still end promptly.
class MetafileCanvas : public metafile::Canvas {
 public:
  MetafileCanvas(QPainter& painter, const QRectF& area);
  ~MetafileCanvas() override;
  MetafileCanvas(const MetafileCanvas&) = delete;
  MetafileCanvas& operator=(const MetafileCanvas&) = delete;

  void DrawPath(const metafile::Path& path, const metafile::Pen* pen, const metafile::Brush* brush,
                metafile::FillRule rule, const metafile::Background& background) override;
  double DrawText(const metafile::TextRun& run) override;
  void DrawImage(const metafile::ImageBlit& blit) override;
  void Save() override;
  void Restore() override;
  void Clip(const metafile::Path& area, metafile::ClipMode mode) override;
  void ResetClip() override;
  bool Exhausted() const override { return budget_ <= 0; }

 private:
  // Charges the work of drawing over `bounds`; false when it is not to be
  // drawn: out of budget, or too far out for the rasterizer's coordinates.
  bool Charge(const QRectF& bounds, double extra);
  // Where figures may reach and still be drawn.
  QRectF Reach() const;
  // Draws a run glyph by glyph as outlines, in the run's own frame (the
  // painter's), its first baseline point at `baseline`.
  void DrawOutlines(const metafile::TextRun& run, const QFont& font, QPointF baseline,
                    double widen);
  // The underline and strike-out of outlined text along `span` of its
  // baseline, in the run's frame scaled by `scale`; `toPicture` maps the
  // unscaled frame into the picture.
  void DrawTextLines(const QFont& font, const QTransform& toPicture, std::pair<double, double> span,
                     double baseline, double scale);

  QPainter& painter_;
  QRectF area_;
  int saved_ = 0;
  double budget_;
  std::size_t imageGlyphs_ = 0;  // characters Qt drew as glyph images
};

QPainterPath ToPainterPath(const metafile::Path& path);

}  // namespace metafile_qt
