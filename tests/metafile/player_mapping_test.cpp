// Playing the mapping: window, viewport, mapping modes and the world transform.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "player_expectations.h"
#include "recording_canvas.h"
#include "support/metafile_builder.h"

namespace metafile_test {
namespace {

// Record numbers the builders have no writer for.
constexpr std::uint16_t kWmfOffsetWindowOrg = 0x020F;
constexpr std::uint16_t kWmfOffsetViewportOrg = 0x0211;
constexpr std::uint16_t kWmfScaleWindowExt = 0x0410;

TEST(MappingPlayer, WindowAndViewportOfAWmf) {
  const std::string square = "path 0,0 20,20 pen 000000/1 brush ffffff";
  const auto drawn = [](const std::string& corners) {
    return Log{"path " + corners + " pen 000000/1 brush ffffff"};
  };
  ExpectLogs({
      {"the bounding box onto the target", Wmf(WmfBuilder().Rectangle({0, 0, 10, 10})), {square}},
      {"window extent", Wmf(WmfBuilder().SetWindowExt(50, 100).Rectangle({0, 0, 10, 10})),
       drawn("0,0 40,20")},
      {"window origin", Wmf(WmfBuilder().SetWindowOrg(10, 0).Rectangle({10, 0, 20, 10})), {square}},
      {"window origin offset",
       Wmf(WmfBuilder()
               .SetWindowOrg(10, 0)
               .Words(kWmfOffsetWindowOrg, {5, -10})
               .Rectangle({0, 5, 10, 15})),
       {square}},
      {"viewport origin", Wmf(WmfBuilder().SetViewportOrg(5, 7).Rectangle({0, 0, 10, 10})),
       drawn("5,7 25,27")},
      {"viewport origin offset",
       Wmf(WmfBuilder()
               .SetViewportOrg(5, 7)
               .Words(kWmfOffsetViewportOrg, {3, 1})
               .Rectangle({0, 0, 10, 10})),
       drawn("6,10 26,30")},
      {"viewport extent", Wmf(WmfBuilder().SetViewportExt(100, 50).Rectangle({0, 0, 10, 10})),
       drawn("0,0 10,5")},
      // Denominator and numerator of y, then of x: the window doubles in x.
      {"window extent scaled",
       Wmf(WmfBuilder().Words(kWmfScaleWindowExt, {1, 1, 1, 2}).Rectangle({0, 0, 10, 10})),
       drawn("0,0 10,20")},
      {"window extent scaled by 0/0 is ignored",
       Wmf(WmfBuilder().Words(kWmfScaleWindowExt, {0, 0, 0, 0}).Rectangle({0, 0, 10, 10})),
       {square}},
      {"window extent of 0 is ignored",
       Wmf(WmfBuilder().SetWindowExt(0, 50).Rectangle({0, 0, 10, 10})),
       {square}},
      {"y pointing up",
       Wmf(WmfBuilder().SetWindowOrg(0, 100).SetWindowExt(100, -100).Rectangle({0, 0, 10, 10})),
       drawn("0,180 20,200")},
      {"isotropic: the smaller scale both ways",
       Wmf(WmfBuilder().SetMapMode(7).SetWindowExt(100, 50).Rectangle({0, 0, 10, 10})),
       {square}},
      {"isotropic keeps each axis' direction",
       Wmf(WmfBuilder().SetMapMode(7).SetWindowExt(50, -100).Rectangle({0, 0, 10, 10})),
       drawn("0,-20 20,0")},
      {"unknown mapping mode ignored",
       Wmf(WmfBuilder().SetMapMode(9).Rectangle({0, 0, 10, 10})),
       {square}},
  });
}

TEST(MappingPlayer, FixedMappingModesOfAnEmfPointYUp) {
  struct Case {
    int mode;
    Pt to;
  };
  // Each point is an inch right of the origin and half an inch below it: 100
  // and 50 device pixels.
  const std::vector<Case> cases = {
      {2, {254, -127}}, {3, {2540, -1270}}, {4, {100, -50}}, {5, {1000, -500}}, {6, {1440, -720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const Log log =
        LogOf(Emf(EmfBuilder().SetMapMode(c.mode).MoveToEx(0, 0).LineTo(c.to.x, c.to.y)));
    ASSERT_EQ(log.size(), 1U);
    EXPECT_EQ(log[0], "path 0,0 200,100 pen 000000/1 no brush");
  }
  ExpectLogs({
      {"text mode: device pixels",
       Emf(EmfBuilder().MoveToEx(0, 0).LineTo(100, 50)),
       {"path 0,0 200,100 pen 000000/1 no brush"}},
      {"metric with the viewport origin moved",
       Emf(EmfBuilder().SetMapMode(2).SetViewportOrgEx(0, 100).MoveToEx(0, 0).LineTo(254, -127)),
       {"path 0,200 200,300 pen 000000/1 no brush"}},
      {"anisotropic",
       Emf(EmfBuilder()
               .SetMapMode(8)
               .SetWindowExtEx(1000, 1000)
               .SetViewportExtEx(100, -100)
               .MoveToEx(0, 0)
               .LineTo(1000, -500)),
       {"path 0,0 200,100 pen 000000/1 no brush"}},
      {"window and viewport are ignored in text mode",
       Emf(EmfBuilder()
               .SetWindowExtEx(1000, 1000)
               .SetViewportExtEx(100, 100)
               .MoveToEx(0, 0)
               .LineTo(100, 50)),
       {"path 0,0 200,100 pen 000000/1 no brush"}},
  });
}

TEST(MappingPlayer, EmfWorldTransform) {
  const auto drawn = [](const std::string& corners) {
    return Log{"path " + corners + " pen 000000/1 brush ffffff"};
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ExpectLogs({
      {"translation",
       Emf(EmfBuilder().SetWorldTransform(1, 0, 0, 1, 10, 5).Rectangle({0, 0, 10, 10})),
       drawn("20,10 40,30")},
      // Row vectors: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy.
      {"quarter turn",
       Emf(EmfBuilder().SetWorldTransform(0, 1, -1, 0, 20, 0).Rectangle({0, 0, 10, 5})),
       drawn("30,0 40,20")},
      {"left multiply: the new transform first",
       Emf(EmfBuilder()
               .SetWorldTransform(2, 0, 0, 2, 0, 0)
               .ModifyWorldTransform(1, 0, 0, 1, 10, 0, 2)
               .Rectangle({0, 0, 10, 10})),
       drawn("40,0 80,40")},
      {"right multiply: the new transform last",
       Emf(EmfBuilder()
               .SetWorldTransform(2, 0, 0, 2, 0, 0)
               .ModifyWorldTransform(1, 0, 0, 1, 10, 0, 3)
               .Rectangle({0, 0, 10, 10})),
       drawn("20,0 60,40")},
      {"identity",
       Emf(EmfBuilder()
               .SetWorldTransform(2, 0, 0, 2, 0, 0)
               .ModifyWorldTransform(5, 0, 0, 5, 9, 9, 1)
               .Rectangle({0, 0, 10, 10})),
       drawn("0,0 20,20")},
      {"set",
       Emf(EmfBuilder()
               .SetWorldTransform(2, 0, 0, 2, 0, 0)
               .ModifyWorldTransform(1, 0, 0, 1, 10, 0, 4)
               .Rectangle({0, 0, 10, 10})),
       drawn("20,0 40,20")},
      {"not finite: ignored",
       Emf(EmfBuilder()
               .SetWorldTransform(2, 0, 0, 2, 0, 0)
               .SetWorldTransform(nan, 0, 0, 1, 0, 0)
               .Rectangle({0, 0, 10, 10})),
       drawn("0,0 40,40")},
      {"applied before the mapping mode",
       Emf(EmfBuilder()
               .SetMapMode(4)
               .SetWorldTransform(1, 0, 0, 1, 0, -50)
               .MoveToEx(0, 0)
               .LineTo(100, 0)),
       {"path 0,100 200,100 pen 000000/1 no brush"}},
  });
}

}  // namespace
}  // namespace metafile_test
