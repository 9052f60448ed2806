// --resize against Pillow's BICUBIC, the same Catmull-Rom cubic, on a
// photograph, on the photograph with transparency and on a checkerboard of
// single pixels (see tests/data/edits/README.md for how each reference was
// made).
//
// The two resamplers part in ways that leave most pixels equal or one level
// apart and a few at sharp edges further: Pillow rounds and clips to 8 bits
// between its two passes (so the cubic's overshoot is cut early),
// premultiplies in 8 bits, and renormalises its filter at the picture's
// edges where stb_image_resize repeats the edge pixels. So every channel may
// be 8 levels off and the mean 0.3 of a level; on the checkerboard, whose
// edges are where the filters differ most, 3 levels and 0.5. A filter that
// aliases, a wrong scale or centre, or colours not weighted by opacity,
// misses by tens of levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "edit/apply.h"
#include "support/scratch_dir.h"

namespace edit_test {
namespace {

namespace fs = std::filesystem;

const fs::path kData = fs::path(BMPCONV_TESTDATA_DIR) / "edits";

// A fixture of red, green, blue (and alpha) bytes as a picture of blue,
// green, red (and alpha).
edit::Pixels Load(const std::string& name, std::int32_t width, std::int32_t height) {
  const int channels = name.ends_with(".rgba") ? 4 : 3;
  const std::string bytes = testing_support::ReadAll(kData / name);
  edit::Pixels pixels(width, height, channels);
  EXPECT_EQ(bytes.size(), pixels.RowBytes() * static_cast<std::size_t>(height)) << name;
  if (bytes.size() != pixels.RowBytes() * static_cast<std::size_t>(height)) return pixels;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) *
                             static_cast<std::size_t>(channels);
      std::uint8_t* pixel = pixels.Pixel(x, y);
      for (int c = 0; c < channels; ++c) {
        // Red and blue change places; green and alpha stay.
        const int from = c < 3 ? 2 - c : c;
        pixel[c] = static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(from)]);
      }
    }
  }
  return pixels;
}

// A channel as it counts: a colour in proportion to its opacity (a
// transparent pixel's colour is of no account), opacity itself as it is.
double Counted(const edit::Pixels& pixels, std::int32_t x, std::int32_t y, int c) {
  const std::uint8_t* pixel = pixels.Pixel(x, y);
  if (!pixels.HasAlpha() || c == 3) return pixel[c];
  return pixel[c] * pixel[3] / 255.0;
}

struct Difference {
  double largest = 0;
  double mean = 0;
};

Difference Compare(const edit::Pixels& got, const edit::Pixels& want) {
  Difference difference;
  double sum = 0;
  for (std::int32_t y = 0; y < want.Height(); ++y) {
    for (std::int32_t x = 0; x < want.Width(); ++x) {
      for (int c = 0; c < want.Channels(); ++c) {
        const double d = std::abs(Counted(got, x, y, c) - Counted(want, x, y, c));
        difference.largest = std::max(difference.largest, d);
        sum += d;
      }
    }
  }
  difference.mean = sum / (static_cast<double>(want.RowBytes()) * want.Height());
  return difference;
}

// How far the pixels stray from their mean: on a checkerboard shrunk, the
// moire a filter lets through.
double Spread(const edit::Pixels& pixels) {
  double sum = 0;
  double squares = 0;
  const double count = static_cast<double>(pixels.RowBytes()) * pixels.Height();
  for (std::int32_t y = 0; y < pixels.Height(); ++y) {
    for (std::size_t i = 0; i < pixels.RowBytes(); ++i) {
      sum += pixels.Row(y)[i];
      squares += pixels.Row(y)[i] * pixels.Row(y)[i];
    }
  }
  const double mean = sum / count;
  return std::sqrt(std::max(squares / count - mean * mean, 0.0));
}

struct Source {
  std::string name;
  std::int32_t width, height;
};

const Source kRose{"rose.rgb", 70, 46};
const Source kRoseAlpha{"rose-alpha.rgba", 70, 46};
const Source kChecker{"checker.rgb", 64, 64};

struct Case {
  Source source;
  edit::ResizeTo size;
  std::string reference;
  double largest, mean;  // what the difference may come to
};

TEST(Resize, AgreesWithPillowsBicubic) {
  using edit::Fit;
  const Case cases[] = {
      {kRose, {128, 64, Fit::Stretch}, "rose-128x64-stretch.rgb", 8, 0.3},
      {kRose, {35, 23, Fit::Stretch}, "rose-35x23-stretch.rgb", 8, 0.3},
      {kRose, {47, 31, Fit::Stretch}, "rose-47x31-stretch.rgb", 8, 0.3},
      {kRose, {64, 64, Fit::Cover}, "rose-64x64-cover.rgb", 8, 0.3},
      {kRose, {64, 64, Fit::Contain}, "rose-64x64-contain-FFFF00.rgb", 8, 0.3},
      {kRoseAlpha, {35, 23, Fit::Stretch}, "rose-alpha-35x23-stretch.rgba", 8, 0.3},
      // The disc's opacity steps from 0 to 255 within a pixel, the sharpest edge
      // there is, where cutting the overshoot between passes tells most.
      {kRoseAlpha, {128, 64, Fit::Stretch}, "rose-alpha-128x64-stretch.rgba", 16, 0.3},
      {kChecker, {48, 48, Fit::Stretch}, "checker-48x48-stretch.rgb", 3, 0.5},
      {kChecker, {40, 40, Fit::Stretch}, "checker-40x40-stretch.rgb", 3, 0.5},
      {kChecker, {33, 33, Fit::Stretch}, "checker-33x33-stretch.rgb", 3, 0.5},
      {kChecker, {27, 27, Fit::Stretch}, "checker-27x27-stretch.rgb", 3, 0.5},
  };
  const core::Bgr24 yellow{0, 0xFF, 0xFF};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    edit::Edits edits;
    edits.resize = c.size;
    const edit::Pixels got =
        edit::ApplyEdits(Load(c.source.name, c.source.width, c.source.height), edits, yellow);
    const edit::Pixels want = Load(c.reference, c.size.width, c.size.height);
    ASSERT_EQ(got.Width(), want.Width());
    ASSERT_EQ(got.Height(), want.Height());
    ASSERT_EQ(got.Channels(), want.Channels());
    const Difference difference = Compare(got, want);
    EXPECT_LE(difference.largest, c.largest);
    EXPECT_LE(difference.mean, c.mean);
    if (c.source.name == kChecker.name) {
      // No more moire than Pillow lets through: half a level of spread to spare.
      EXPECT_LE(Spread(got), Spread(want) + 0.5);
    }
  }
}

}  // namespace
}  // namespace edit_test
