// Playing paths: figures between the begin and end records make one path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "metafile/canvas.h"
#include "player_expectations.h"
#include "recording_canvas.h"
#include "support/metafile_builder.h"

namespace metafile_test {
namespace {

// Record numbers the builders have no writer for.
constexpr std::uint32_t kEmfAbortPath = 68;

TEST(PathPlayer, FiguresBetweenBeginAndEndMakeOnePath) {
  const auto triangle = [](EmfBuilder& b) -> EmfBuilder& {
    return b.BeginPath().MoveToEx(10, 10).LineTo(50, 10).LineTo(50, 50).CloseFigure().EndPath();
  };
  EmfBuilder strokeAndFill;
  triangle(strokeAndFill).StrokeAndFillPath();
  EmfBuilder fill;
  triangle(fill).FillPath();
  EmfBuilder stroke;
  triangle(stroke).StrokePath();
  EmfBuilder twice;
  triangle(twice).FillPath().FillPath();
  EmfBuilder aborted;
  triangle(aborted).Ints(kEmfAbortPath, {}).FillPath();
  EmfBuilder open;
  open.BeginPath().MoveToEx(10, 10).LineTo(50, 10).FillPath();
  EmfBuilder figures;
  figures.BeginPath()
      .Rectangle({0, 0, 10, 10})
      .Ellipse({40, 40, 50, 50})
      .EndPath()
      .StrokeAndFillPath();
  const std::string triangleBox = "path 20,20 100,100 ";
  ExpectLogs({
      {"stroke and fill", Emf(strokeAndFill), {triangleBox + "pen 000000/1 brush ffffff"}},
      {"fill", Emf(fill), {triangleBox + "no pen brush ffffff"}},
      {"stroke", Emf(stroke), {triangleBox + "pen 000000/1 no brush"}},
      {"a path is used once", Emf(twice), {triangleBox + "no pen brush ffffff"}},
      {"aborted", Emf(aborted), {}},
      {"still open", Emf(open), {}},
      {"closed figures join", Emf(figures), {"path 0,0 100,100 pen 000000/1 brush ffffff"}},
  });
  const RecordingCanvas canvas = Played(Emf(strokeAndFill));
  using V = metafile::Path::Verb;
  EXPECT_EQ(canvas.paths.at(0).path.verbs,
            (std::vector<V>{V::MoveTo, V::LineTo, V::LineTo, V::Close}));
}

}  // namespace
}  // namespace metafile_test
