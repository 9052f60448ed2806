#include "metafile_qt/metafile_canvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "metafile/text_decode.h"

namespace metafile_qt {

namespace {

using metafile::Path;

// About 0.1 s of filling on one core, in pixels; every call also costs a
// fixed amount so that millions of tiny figures are bounded too.
constexpr double kBudgetPixels = double(1 << 27);
constexpr double kCostPerCall = 64;
// Figures reaching further than this beyond the picture are left out rather
// than handed to the rasterizer.
constexpr double kReach = double(1 << 20);
// Larger text is left out: its glyphs would cost more than the picture.
constexpr double kMaxFontPixels = 4096;
// Qt keeps an image of every glyph it draws up to about 64 pixels, and of
// every glyph of a colour font or of a script no font covers (drawn as
// boxes) at any size: a few glyphs of huge text would take a gigabyte. So
// Qt draws only text whose glyphs come out at most this large, and at most
// this many characters of it a painting; other text is drawn as outlines
// made at a size that Qt keeps no images of, and scaled.
constexpr double kMaxGlyphImagePixels = 32;
constexpr std::size_t kMaxImageGlyphs = 8192;
constexpr int kOutlinePixels = 128;
// Making a glyph's outline costs about as much as filling this many pixels.
constexpr double kCostPerOutlineGlyph = 32768;
constexpr std::int32_t kMaxPatternSide = 256;
// How far a font's own width may narrow or widen its face.
constexpr double kMinWiden = 0.01;
constexpr double kMaxWiden = 100;
// Choosing a font and measuring text costs far more than a figure.
constexpr double kCostPerText = 1024;

bool IsFinite(const QRectF& r) {
  return std::isfinite(r.left()) && std::isfinite(r.top()) && std::isfinite(r.right()) &&
         std::isfinite(r.bottom());
}

QColor ToQColor(metafile::Color c) { return QColor(c.red, c.green, c.blue); }

Qt::PenStyle ToQtStyle(metafile::PenStyle style) {
  switch (style) {
    case metafile::PenStyle::Dash: return Qt::DashLine;
    case metafile::PenStyle::Dot: return Qt::DotLine;
    case metafile::PenStyle::DashDot: return Qt::DashDotLine;
    case metafile::PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case metafile::PenStyle::Solid: break;
  }
  return Qt::SolidLine;
}

Qt::BrushStyle ToQtHatch(metafile::Hatch hatch) {
  switch (hatch) {
    case metafile::Hatch::Horizontal: return Qt::HorPattern;
    case metafile::Hatch::Vertical: return Qt::VerPattern;
    case metafile::Hatch::ForwardDiagonal: return Qt::FDiagPattern;
    case metafile::Hatch::BackwardDiagonal: return Qt::BDiagPattern;
    case metafile::Hatch::Cross: return Qt::CrossPattern;
    case metafile::Hatch::DiagonalCross: return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

// How far character `i` of `text` moves the pen where Qt lays out the whole
// text at once: its own advance and the face's kerning with the next one.
double LaidOutAdvance(const QFontMetricsF& metrics, const std::u32string& text, std::size_t i) {
  const QString piece = QString::fromUcs4(&text[i], 1);
  if (i + 1 == text.size()) return metrics.horizontalAdvance(piece);
  const QString next = QString::fromUcs4(&text[i + 1], 1);
  return metrics.horizontalAdvance(piece + next) - metrics.horizontalAdvance(next);
}

// The pixels of `image` in the rectangle given, as a picture Qt can draw.
QImage ToQImage(const bmp::Image& image, int x, int y, int width, int height) {
  QImage out(width, height, QImage::Format_BGR888);
  if (out.isNull()) return out;
  for (int row = 0; row < height; ++row) {
    std::memcpy(out.scanLine(row), image.ScanLine(y + row) + 3 * static_cast<std::ptrdiff_t>(x),
                3 * static_cast<std::size_t>(width));
  }
  return out;
}

QBrush ToQBrush(const metafile::Brush& brush) {
  switch (brush.style) {
    case metafile::Brush::Style::Hatched:
      return QBrush(ToQColor(brush.color), ToQtHatch(brush.hatch));
    case metafile::Brush::Style::Pattern: {
      // Patterns are tiles of a few pixels; a huge one is cut to a tile that
      // Qt can repeat cheaply.
      const bmp::Image& pattern = *brush.pattern;
      return QBrush(ToQImage(pattern, 0, 0, std::min(pattern.Width(), kMaxPatternSide),
                             std::min(pattern.Height(), kMaxPatternSide)));
    }
    case metafile::Brush::Style::Solid: break;
  }
  return QBrush(ToQColor(brush.color));
}

}  // namespace

QPainterPath ToPainterPath(const Path& path) {
  QPainterPath out;
  std::size_t point = 0;
  const auto next = [&] {
    const metafile::Point p = path.points[point++];
    return QPointF(p.x, p.y);
  };
  for (const Path::Verb verb : path.verbs) {
    switch (verb) {
      case Path::Verb::MoveTo: out.moveTo(next()); break;
      case Path::Verb::LineTo: out.lineTo(next()); break;
      case Path::Verb::CubicTo: {
        const QPointF c1 = next();
        const QPointF c2 = next();
        out.cubicTo(c1, c2, next());
        break;
      }
      case Path::Verb::Close: out.closeSubpath(); break;
    }
  }
  return out;
}

MetafileCanvas::MetafileCanvas(QPainter& painter, const QRectF& area)
    : painter_(painter), area_(area), budget_(kBudgetPixels) {
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter_.setClipRect(area_, Qt::IntersectClip);
}

MetafileCanvas::~MetafileCanvas() {
  for (; saved_ > 0; --saved_) painter_.restore();
  painter_.restore();
}

bool MetafileCanvas::Charge(const QRectF& bounds, double extra) {
  if (Exhausted()) return false;
  if (!IsFinite(bounds) || !Reach().contains(bounds)) {
    budget_ -= kCostPerCall;
    return false;
  }
  const QRectF visible = bounds.intersected(area_);
  budget_ -= kCostPerCall + extra + visible.width() * visible.height();
  return true;
}

void MetafileCanvas::DrawPath(const Path& path, const metafile::Pen* pen,
                              const metafile::Brush* brush, metafile::FillRule rule,
                              const metafile::Background& background) {
  const QPainterPath figure = ToPainterPath(path);
  const double width = pen ? pen->width : 0;
  const QRectF bounds = figure.controlPointRect().adjusted(-width, -width, width, width);
  // A dashed outline costs a piece per dash along it.
  const bool dashed = pen && pen->style != metafile::PenStyle::Solid;
  const double dashes = dashed ? 2 * (bounds.width() + bounds.height()) / std::max(1.0, width) : 0;
  if (!Charge(bounds, static_cast<double>(path.points.size()) + dashes)) return;
  QPainterPath filled = figure;
  filled.setFillRule(rule == metafile::FillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  if (pen) {
    QPen qpen(ToQColor(pen->color), pen->width, ToQtStyle(pen->style), Qt::RoundCap, Qt::RoundJoin);
    painter_.setPen(qpen);
  } else {
    painter_.setPen(Qt::NoPen);
  }
  painter_.setBrush(brush ? ToQBrush(*brush) : QBrush(Qt::NoBrush));
  painter_.setBackgroundMode(background.opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  painter_.setBackground(ToQColor(background.color));
  painter_.drawPath(filled);
}

double MetafileCanvas::DrawText(const metafile::TextRun& run) {
  if (!(run.emHeight <= kMaxFontPixels)) return 0;
  QFont font(run.face.empty() ? QString("Liberation Sans") : QString::fromStdString(run.face));
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(run.emHeight))));
  font.setWeight(
      static_cast<QFont::Weight>(std::clamp(run.weight == 0 ? 400 : run.weight, 1, 1000)));
  font.setItalic(run.italic);
  font.setUnderline(run.underline);
  font.setStrikeOut(run.strikeOut);
  if (run.heightIsCell) {
    // The height given includes the internal leading: scale the character
    // height down by the face's own proportion.
    const QFontMetricsF cell(font);
    const double total = cell.ascent() + cell.descent();
    if (total > 0) {
      font.setPixelSize(
          std::max(1, static_cast<int>(std::lround(run.emHeight * run.emHeight / total))));
    }
  }
  const QFontMetricsF metrics(font);
  // A width of its own narrows or widens the face. It is drawn through the
  // painter's transform rather than the font's stretch, so that Qt sees how
  // large the glyphs come out and draws huge ones as outlines: a stretched
  // font is rasterised as glyph images of any size, which FreeType fails on.
  double widen = 1;
  if (run.averageWidth > 0 && metrics.averageCharWidth() > 0) {
    widen = std::clamp(run.averageWidth / metrics.averageCharWidth(), kMinWiden, kMaxWiden);
  }
  const QString text = QString::fromUcs4(run.text.data(), static_cast<qsizetype>(run.text.size()));
  double length = 0;
  if (!run.advances.empty()) {
    for (const double advance : run.advances) length += advance;
  } else {
    length = metrics.horizontalAdvance(text) * widen;
  }
  const QRectF reach(run.origin.x - std::fabs(length) - run.emHeight,
                     run.origin.y - std::fabs(length) - run.emHeight,
                     2 * (std::fabs(length) + run.emHeight),
                     2 * (std::fabs(length) + run.emHeight));
  const bool asImages = font.pixelSize() * std::max(1.0, widen) <= kMaxGlyphImagePixels &&
                        run.text.size() <= kMaxImageGlyphs - imageGlyphs_;
  // Outlines are charged glyph by glyph as they are made.
  const double glyphCost = asImages ? static_cast<double>(run.text.size()) * run.emHeight : 0;
  if (!Charge(reach, kCostPerText + glyphCost)) return length;

  painter_.save();
  // The run fills its own background below; the painter's mode is the one
  // the last figure was drawn in, and would add a box of that figure's
  // background behind text that has none.
  painter_.setBackgroundMode(Qt::TransparentMode);
  if (!run.clipBox.Empty()) painter_.setClipPath(ToPainterPath(run.clipBox), Qt::IntersectClip);
  if (!run.opaqueBox.Empty())
    painter_.fillPath(ToPainterPath(run.opaqueBox), ToQColor(run.background.color));
  painter_.translate(run.origin.x, run.origin.y);
  painter_.rotate(-run.angleDegrees);
  painter_.scale(widen, 1);
  // Lengths along the baseline are in output pixels; drawn in the widened
  // frame they shrink by the same factor.
  const double scaled = length / widen;
  const double x = run.horizontal == metafile::HorizontalAlign::Left     ? 0
                   : run.horizontal == metafile::HorizontalAlign::Center ? -scaled / 2
                                                                         : -scaled;
  const double y = run.vertical == metafile::VerticalAlign::Top      ? metrics.ascent()
                   : run.vertical == metafile::VerticalAlign::Bottom ? -metrics.descent()
                                                                     : 0;
  if (run.background.opaque && run.opaqueBox.Empty()) {
    painter_.fillRect(QRectF(x, y - metrics.ascent(), scaled, metrics.ascent() + metrics.descent()),
                      ToQColor(run.background.color));
  }
  if (asImages) {
    imageGlyphs_ += run.text.size();
    painter_.setFont(font);
    painter_.setPen(ToQColor(run.color));
    if (run.advances.empty()) {
      painter_.drawText(QPointF(x, y), text);
    } else {
      double at = x;
      for (std::size_t i = 0; i < run.text.size(); ++i) {
        painter_.drawText(QPointF(at, y), QString::fromUcs4(&run.text[i], 1));
        at += run.advances[i] / widen;
      }
    }
  } else {
    DrawOutlines(run, font, {x, y}, widen);
  }
  painter_.restore();
  return length;
}

void MetafileCanvas::DrawOutlines(const metafile::TextRun& run, const QFont& font, QPointF baseline,
                                  double widen) {
  const QFontMetricsF metrics(font);
  QFont outline = font;
  outline.setPixelSize(kOutlinePixels);
  // Lines through the run are drawn once across it, as Qt draws them: the
  // outlines' own, glyph by glyph, would be placed and sized for 128 pixels
  // and show a seam at every glyph.
  outline.setUnderline(false);
  outline.setStrikeOut(false);
  const double scale = font.pixelSize() / double(kOutlinePixels);
  const QTransform toPicture = painter_.transform();
  const double size = font.pixelSize();
  painter_.scale(scale, scale);
  // As Qt draws large text itself: smooth unless told otherwise.
  painter_.setRenderHint(QPainter::Antialiasing,
                         painter_.testRenderHint(QPainter::TextAntialiasing));
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(ToQColor(run.color));
  double at = baseline.x();
  for (std::size_t i = 0; i < run.text.size() && !Exhausted(); ++i) {
    const QString piece = QString::fromUcs4(&run.text[i], 1);
    // Kerned as Qt draws smaller text, so that the run is as long as measured.
    const double advance =
        run.advances.empty() ? LaidOutAdvance(metrics, run.text, i) : run.advances[i] / widen;
    // A glyph may reach past its advance by about its size either way.
    const QRectF cell =
        toPicture.mapRect(QRectF(QPointF(std::min(at, at + advance) - size, baseline.y() - size),
                                 QPointF(std::max(at, at + advance) + size, baseline.y() + size)));
    if (cell.intersects(area_) && Charge(cell, kCostPerOutlineGlyph)) {
      QPainterPath glyph;
      glyph.addText(QPointF(at / scale, baseline.y() / scale), outline, piece);
      painter_.drawPath(glyph);
    }
    at += advance;
  }
  DrawTextLines(font, toPicture, {baseline.x(), at}, baseline.y(), scale);
}

void MetafileCanvas::DrawTextLines(const QFont& font, const QTransform& toPicture,
                                   std::pair<double, double> span, double baseline, double scale) {
  const QFontMetricsF metrics(font);
  // Below the baseline, where Qt puts them: the underline at least half a
  // pixel below the face's underline position, within the descent; the
  // strike-out a third of the ascent above.
  std::vector<double> offsets;
  if (font.underline()) {
    double offset = std::ceil(metrics.underlinePos()) + 0.5;
    if (metrics.underlinePos() <= metrics.descent())
      offset = std::min(offset, metrics.descent() - 0.5);
    offsets.push_back(offset);
  }
  if (font.strikeOut()) offsets.push_back(-metrics.ascent() / 3);
  // Only the part of a line that may show is drawn.
  const QRectF shown = toPicture.inverted().mapRect(area_);
  const double half = metrics.lineWidth() / 2;
  for (const double offset : offsets) {
    const QRectF line = QRectF(QPointF(span.first, baseline + offset - half),
                               QPointF(span.second, baseline + offset + half))
                            .normalized()
                            .intersected(shown);
    if (line.isEmpty() || !Charge(toPicture.mapRect(line), 0)) continue;
    painter_.drawRect(QRectF(line.topLeft() / scale, line.bottomRight() / scale));
  }
}

void MetafileCanvas::DrawImage(const metafile::ImageBlit& blit) {
  const QTransform place((blit.topRight.x - blit.topLeft.x) / blit.sourceWidth,
                         (blit.topRight.y - blit.topLeft.y) / blit.sourceWidth,
                         (blit.bottomLeft.x - blit.topLeft.x) / blit.sourceHeight,
                         (blit.bottomLeft.y - blit.topLeft.y) / blit.sourceHeight, blit.topLeft.x,
                         blit.topLeft.y);
  const QRectF bounds = place.mapRect(QRectF(0, 0, blit.sourceWidth, blit.sourceHeight));
  const double copied = double(blit.sourceWidth) * blit.sourceHeight;
  if (!Charge(bounds, copied)) return;
  const QImage image =
      ToQImage(*blit.image, blit.sourceX, blit.sourceY, blit.sourceWidth, blit.sourceHeight);
  if (image.isNull()) return;
  painter_.save();
  painter_.setTransform(place, true);
  switch (blit.op) {
    case metafile::RasterOp::SourceCopy: break;
    case metafile::RasterOp::SourceAnd:
      painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      break;
    case metafile::RasterOp::SourcePaint:
      painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
      break;
    case metafile::RasterOp::SourceInvert:
      painter_.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    case metafile::RasterOp::NotSourceCopy:
      painter_.setCompositionMode(QPainter::RasterOp_NotSource);
      break;
  }
  painter_.drawImage(QPointF(0, 0), image);
  painter_.restore();
}

void MetafileCanvas::Save() {
  painter_.save();
  ++saved_;
}

void MetafileCanvas::Restore() {
  if (saved_ == 0) return;
  painter_.restore();
  --saved_;
}

QRectF MetafileCanvas::Reach() const { return area_.adjusted(-kReach, -kReach, kReach, kReach); }

void MetafileCanvas::Clip(const Path& area, metafile::ClipMode mode) {
  QPainterPath path = ToPainterPath(area);
  const QRectF bounds = path.controlPointRect();
  budget_ -= kCostPerCall;
  if (!IsFinite(bounds)) return;
  if (!Reach().contains(bounds)) {
    // Only the part near the picture matters; the rasterizer is spared the rest.
    QPainterPath near;
    near.addRect(Reach());
    path = path.intersected(near);
  }
  if (mode == metafile::ClipMode::Intersect) {
    painter_.setClipPath(path, Qt::IntersectClip);
  } else {
    painter_.setClipPath(painter_.clipPath().subtracted(path), Qt::ReplaceClip);
  }
}

void MetafileCanvas::ResetClip() { painter_.setClipRect(area_, Qt::ReplaceClip); }

}  // namespace metafile_qt
