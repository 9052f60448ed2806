#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "metafile/canvas.h"
#include "metafile/geometry.h"
#include "metafile/metafile.h"
#include "metafile/text_decode.h"

namespace metafile_test {

// The rectangle around a path's points, control points included.
inline metafile::Rect PointBounds(const metafile::Path& path) {
  if (path.points.empty()) return {};
  metafile::Rect box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                     std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
  for (const metafile::Point& p : path.points) {
    box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
           std::max(box.bottom, p.y)};
  }
  return box;
}

// Points along every subpath, curves sampled `steps` times each.
inline std::vector<std::vector<metafile::Point>> Flatten(const metafile::Path& path,
                                                         int steps = 16) {
  std::vector<std::vector<metafile::Point>> subpaths;
  std::size_t at = 0;
  for (const metafile::Path::Verb verb : path.verbs) {
    switch (verb) {
      case metafile::Path::Verb::MoveTo: subpaths.push_back({path.points[at++]}); break;
      case metafile::Path::Verb::LineTo: subpaths.back().push_back(path.points[at++]); break;
      case metafile::Path::Verb::CubicTo: {
        const metafile::Point p0 = subpaths.back().back();
        const metafile::Point p1 = path.points[at];
        const metafile::Point p2 = path.points[at + 1];
        const metafile::Point p3 = path.points[at + 2];
        at += 3;
        for (int i = 1; i <= steps; ++i) {
          const double t = static_cast<double>(i) / steps;
          const double u = 1 - t;
          const auto mix = [&](double a, double b, double c, double d) {
            return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
          };
          subpaths.back().push_back({mix(p0.x, p1.x, p2.x, p3.x), mix(p0.y, p1.y, p2.y, p3.y)});
        }
        break;
      }
      case metafile::Path::Verb::Close: break;
    }
  }
  return subpaths;
}

inline std::string Number(double value) {
  char text[32];
  const double rounded = std::round(value * 100) / 100;
  std::snprintf(text, sizeof text, "%g", rounded == 0 ? 0.0 : rounded);
  return text;
}

inline std::string Corners(const metafile::Rect& box) {
  return Number(box.left) + "," + Number(box.top) + " " + Number(box.right) + "," +
         Number(box.bottom);
}

inline std::string Hex(const metafile::Color& color) {
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", color.red, color.green, color.blue);
  return text;
}

struct PathCall {
  metafile::Path path;
  std::optional<metafile::Pen> pen;
  std::optional<metafile::Brush> brush;
  metafile::FillRule rule = metafile::FillRule::Alternate;
  metafile::Background background;
};

struct ClipCall {
  metafile::Path area;
  metafile::ClipMode mode = metafile::ClipMode::Intersect;
};

// Keeps every call a playback makes, each also as one line of a log that
// tables of cases can compare whole:
//   "path L,T R,B pen RRGGBB/W brush RRGGBB"  (bounds of the points; "no pen",
//       "no brush", "hatch N", "pattern WxH" as they come)
//   "text <characters> at X,Y", "image WxH from X,Y W,H at X,Y",
//   "save", "restore", "clip intersect L,T R,B", "clip exclude ...", "reset clip"
// After `drawLimit` drawing calls it reports itself exhausted.
class RecordingCanvas : public metafile::Canvas {
 public:
  RecordingCanvas() = default;
  explicit RecordingCanvas(std::size_t drawLimit) : drawLimit_(drawLimit) {}

  void DrawPath(const metafile::Path& path, const metafile::Pen* pen, const metafile::Brush* brush,
                metafile::FillRule rule, const metafile::Background& background) override {
    PathCall call{path, {}, {}, rule, background};
    std::string line = "path " + Corners(PointBounds(path));
    if (pen) {
      call.pen = *pen;
      line += " pen " + Hex(pen->color) + "/" + Number(pen->width);
    } else {
      line += " no pen";
    }
    if (!brush) {
      line += " no brush";
    } else {
      call.brush = *brush;
      switch (brush->style) {
        case metafile::Brush::Style::Solid: line += " brush " + Hex(brush->color); break;
        case metafile::Brush::Style::Hatched:
          line +=
              " hatch " + std::to_string(static_cast<int>(brush->hatch)) + " " + Hex(brush->color);
          break;
        case metafile::Brush::Style::Pattern:
          line += " pattern " + std::to_string(brush->pattern->Width()) + "x" +
                  std::to_string(brush->pattern->Height());
          break;
      }
    }
    paths.push_back(std::move(call));
    Logged(line);
  }
  // Every character is taken to be 10 output pixels long.
  double DrawText(const metafile::TextRun& run) override {
    texts.push_back(run);
    Logged("text " + metafile::ToUtf8(run.text) + " at " + Number(run.origin.x) + "," +
           Number(run.origin.y));
    return 10.0 * static_cast<double>(run.text.size());
  }
  void DrawImage(const metafile::ImageBlit& blit) override {
    images.push_back(blit);
    Logged("image " + std::to_string(blit.image->Width()) + "x" +
           std::to_string(blit.image->Height()) + " from " + std::to_string(blit.sourceX) + "," +
           std::to_string(blit.sourceY) + " " + std::to_string(blit.sourceWidth) + "," +
           std::to_string(blit.sourceHeight) + " at " + Number(blit.topLeft.x) + "," +
           Number(blit.topLeft.y));
  }
  void Save() override {
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    log.push_back("save");
  }
  void Restore() override {
    --depth;
    minDepth = std::min(minDepth, depth);
    log.push_back("restore");
  }
  void Clip(const metafile::Path& area, metafile::ClipMode mode) override {
    clips.push_back({area, mode});
    log.push_back(std::string("clip ") +
                  (mode == metafile::ClipMode::Intersect ? "intersect " : "exclude ") +
                  Corners(PointBounds(area)));
  }
  void ResetClip() override { log.push_back("reset clip"); }
  bool Exhausted() const override { return draws_ >= drawLimit_; }

  std::vector<PathCall> paths;
  std::vector<metafile::TextRun> texts;
  std::vector<metafile::ImageBlit> images;
  std::vector<ClipCall> clips;
  std::vector<std::string> log;
  int depth = 0;  // saves less restores
  int maxDepth = 0;
  int minDepth = 0;

 private:
  void Logged(std::string line) {
    log.push_back(std::move(line));
    ++draws_;
  }

  std::size_t drawLimit_ = std::numeric_limits<std::size_t>::max();
  std::size_t draws_ = 0;
};

// Parses `bytes` and plays them into `target`.
inline RecordingCanvas Played(std::vector<std::uint8_t> bytes,
                              metafile::Rect target = {0, 0, 200, 200}) {
  RecordingCanvas canvas;
  metafile::Metafile::Parse(std::move(bytes)).Play(canvas, target);
  return canvas;
}

}  // namespace metafile_test
