#include "edit/resize.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace edit {
namespace {

// The part of the source picture that fills the output: x0, y0, x1, y1 as
// fractions of its width and height.
struct Region {
  double x0 = 0;
  double y0 = 0;
  double x1 = 1;
  double y1 = 1;
};

// `source` resampled into `out`, whose size says the scale, `region` of it
// spread over the whole of `out`.
void Resample(const Pixels& source, const Region& region, Pixels& out) {
  const int channels = source.Channels();
  const int ok = stbir_resize_region(
      source.Row(0), source.Width(), source.Height(), 0, out.Row(0), out.Width(), out.Height(), 0,
      STBIR_TYPE_UINT8, channels, source.HasAlpha() ? 3 : STBIR_ALPHA_CHANNEL_NONE, 0,
      STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_FILTER_CATMULLROM,
      STBIR_COLORSPACE_LINEAR, nullptr, static_cast<float>(region.x0),
      static_cast<float>(region.y0), static_cast<float>(region.x1), static_cast<float>(region.y1));
  // Sizes and channels are valid here, so only its scratch memory can fail.
  if (ok == 0) throw std::bad_alloc();
}

// The length of `from` scaled by to / by, rounded to nearest, at least 1.
std::int32_t Scaled(std::int32_t from, std::int32_t to, std::int32_t by) {
  const std::int64_t twice = 2 * std::int64_t{from} * to / by;
  return static_cast<std::int32_t>(std::max<std::int64_t>((twice + 1) / 2, 1));
}

Pixels Contained(const Pixels& picture, const ResizeTo& size, core::Bgr24 padding) {
  const std::int32_t w = picture.Width();
  const std::int32_t h = picture.Height();
  // The side that is relatively longer fills its side of the output.
  const bool wider = std::int64_t{w} * size.height > std::int64_t{h} * size.width;
  const std::int32_t fitWidth = wider ? size.width : Scaled(w, size.height, h);
  const std::int32_t fitHeight = wider ? Scaled(h, size.width, w) : size.height;
  Pixels fitted(fitWidth, fitHeight, picture.Channels());
  Resample(picture, Region{}, fitted);
  if (fitWidth == size.width && fitHeight == size.height) return fitted;

  Pixels out(size.width, size.height, picture.Channels());
  const std::uint8_t colour[4] = {padding.blue, padding.green, padding.red, 0xFF};
  const auto channels = static_cast<std::size_t>(picture.Channels());
  for (std::int32_t y = 0; y < size.height; ++y) {
    std::uint8_t* row = out.Row(y);
    for (std::int32_t x = 0; x < size.width; ++x) std::memcpy(row + x * channels, colour, channels);
  }
  const std::int32_t left = (size.width - fitWidth) / 2;
  const std::int32_t top = (size.height - fitHeight) / 2;
  for (std::int32_t y = 0; y < fitHeight; ++y) {
    std::memcpy(out.Pixel(left, top + y), fitted.Row(y), fitted.RowBytes());
  }
  return out;
}

// The middle of the picture that has the output's proportions.
Region CoverRegion(const Pixels& picture, const ResizeTo& size) {
  const double w = picture.Width();
  const double h = picture.Height();
  const double ratio = static_cast<double>(size.width) / size.height;
  if (w / h >= ratio) {
    const double part = ratio * h / w;
    return {(1 - part) / 2, 0, (1 + part) / 2, 1};
  }
  const double part = w / ratio / h;
  return {0, (1 - part) / 2, 1, (1 + part) / 2};
}

}  // namespace

Pixels Resize(const Pixels& picture, const ResizeTo& size, core::Bgr24 padding) {
  if (size.fit == Fit::Contain) return Contained(picture, size, padding);
  Pixels out(size.width, size.height, picture.Channels());
  Resample(picture, size.fit == Fit::Cover ? CoverRegion(picture, size) : Region{}, out);
  return out;
}

}  // namespace edit
