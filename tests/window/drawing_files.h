#pragma once

#include <string>
#include <vector>

#include "support/metafile_builder.h"

namespace window_test {

// A small drawing as a placeable Windows metafile of 96 x 48 pixels (1440 x
// 720 units at 1440 per inch).
inline std::string PlaceableDrawing() {
  metafile_test::WmfBuilder wmf;
  wmf.CreateBrushIndirect(0, metafile_test::Rgb(200, 0, 0), 0)
      .SelectObject(0)
      .Ellipse({0, 0, 1440, 720});
  const std::vector<std::uint8_t> bytes = wmf.Placeable({0, 0, 1440, 720});
  return {bytes.begin(), bytes.end()};
}

// The same as an enhanced metafile of 100 x 100 pixels.
inline std::string EnhancedDrawing() {
  metafile_test::EmfBuilder emf;
  emf.CreateBrushIndirect(1, 0, metafile_test::Rgb(200, 0, 0), 0)
      .SelectObject(1)
      .Ellipse({0, 0, 99, 99});
  const std::vector<std::uint8_t> bytes = emf.Bytes();
  return {bytes.begin(), bytes.end()};
}

}  // namespace window_test
