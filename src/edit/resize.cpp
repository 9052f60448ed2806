#include "edit/resize.h"

#include <stb_image_resize.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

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

// `channels` channels of `type` from `in` (`inWidth` x `inHeight`) resampled
// into `out`, `region` of the input spread over the whole output, every
// channel filtered on its own.
void Resample(const void* in, std::int32_t inWidth, std::int32_t inHeight, void* out,
              std::int32_t outWidth, std::int32_t outHeight, stbir_datatype type, int channels,
              const Region& region) {
  // Told that the colours are premultiplied, the filter treats every channel
  // alike; without opacity there is none to weigh by.
  const int ok = stbir_resize_region(
      in, inWidth, inHeight, 0, out, outWidth, outHeight, 0, type, channels,
      channels == 4 ? 3 : STBIR_ALPHA_CHANNEL_NONE, STBIR_FLAG_ALPHA_PREMULTIPLIED,
      STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, STBIR_FILTER_CATMULLROM, STBIR_FILTER_CATMULLROM,
      STBIR_COLORSPACE_LINEAR, nullptr, static_cast<float>(region.x0),
      static_cast<float>(region.y0), static_cast<float>(region.x1), static_cast<float>(region.y1));
  // Sizes and channels are valid here, so only its scratch memory can fail.
  if (ok == 0) throw std::runtime_error("there is not enough memory to resize the picture");
}

// Opacity 255 in the 16-bit premultiplied form: a colour c at opacity a is
// c * a there, and the opacity a * 255, both exact.
constexpr std::uint32_t kOpaque = 255 * 255;

std::vector<std::uint16_t> Premultiplied(const Pixels& picture) {
  std::vector<std::uint16_t> out(picture.RowBytes() * static_cast<std::size_t>(picture.Height()));
  std::uint16_t* to = out.data();
  for (std::int32_t y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* from = picture.Row(y);
    for (std::int32_t x = 0; x < picture.Width(); ++x, from += 4, to += 4) {
      for (int c = 0; c < 3; ++c) to[c] = static_cast<std::uint16_t>(from[c] * from[3]);
      to[3] = static_cast<std::uint16_t>(from[3] * 255);
    }
  }
  return out;
}

// The filter's overshoot is cut in the premultiplied form, opacity to opaque
// and each colour to its opacity, before the colours are divided out: a
// pixel that overshoots to more than opaque keeps its colour.
void Unpremultiply(const std::vector<std::uint16_t>& premultiplied, Pixels& out) {
  const std::uint16_t* from = premultiplied.data();
  for (std::int32_t y = 0; y < out.Height(); ++y) {
    std::uint8_t* to = out.Row(y);
    for (std::int32_t x = 0; x < out.Width(); ++x, from += 4, to += 4) {
      const std::uint32_t opacity = std::min<std::uint32_t>(from[3], kOpaque);
      for (int c = 0; c < 3; ++c) {
        const std::uint32_t colour = std::min<std::uint32_t>(from[c], opacity);
        to[c] =
            static_cast<std::uint8_t>(opacity == 0 ? 0 : (colour * 255 + opacity / 2) / opacity);
      }
      to[3] = static_cast<std::uint8_t>((opacity + 127) / 255);
    }
  }
}

// `source` resampled into `out`, whose size says the scale, `region` of it
// spread over the whole of `out`. Opacity weighs the colours: they are
// filtered premultiplied, in 16 bits so that faint pixels keep their colour.
void Resample(const Pixels& source, const Region& region, Pixels& out) {
  if (!source.HasAlpha()) {
    Resample(source.Row(0), source.Width(), source.Height(), out.Row(0), out.Width(), out.Height(),
             STBIR_TYPE_UINT8, 3, region);
    return;
  }
  const std::vector<std::uint16_t> premultiplied = Premultiplied(source);
  std::vector<std::uint16_t> resized(out.RowBytes() * static_cast<std::size_t>(out.Height()));
  Resample(premultiplied.data(), source.Width(), source.Height(), resized.data(), out.Width(),
           out.Height(), STBIR_TYPE_UINT16, 4, region);
  Unpremultiply(resized, out);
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
    for (std::int32_t x = 0; x < size.width; ++x) std::memcpy(out.Pixel(x, y), colour, channels);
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
