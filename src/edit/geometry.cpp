#include "edit/geometry.h"

#include <algorithm>
#include <cstring>

namespace edit {
namespace {

// A picture of `width` x `height` whose pixel (x, y) is that of `picture`
// at from(x, y). Rows are filled one at a time, so only the reads jump.
template <class From>
Pixels Moved(const Pixels& picture, std::int32_t width, std::int32_t height, From from) {
  Pixels moved(width, height, picture.Channels());
  const auto channels = static_cast<std::size_t>(picture.Channels());
  for (std::int32_t y = 0; y < height; ++y) {
    std::uint8_t* out = moved.Row(y);
    for (std::int32_t x = 0; x < width; ++x, out += channels) {
      const auto [fromX, fromY] = from(x, y);
      std::memcpy(out, picture.Pixel(fromX, fromY), channels);
    }
  }
  return moved;
}

struct Point {
  std::int32_t x;
  std::int32_t y;
};

}  // namespace

Pixels Crop(const Pixels& picture, const CropBox& box) {
  Pixels cropped(box.width, box.height, picture.Channels());
  for (std::int32_t y = 0; y < box.height; ++y) {
    std::memcpy(cropped.Row(y), picture.Pixel(box.x, box.y + y), cropped.RowBytes());
  }
  return cropped;
}

Pixels Rotate(const Pixels& picture, Rotation rotation) {
  const std::int32_t w = picture.Width();
  const std::int32_t h = picture.Height();
  switch (rotation) {
    case Rotation::Quarter:
      // The left column, read bottom up, becomes the top row.
      return Moved(picture, h, w, [h](std::int32_t x, std::int32_t y) {
        return Point{y, h - 1 - x};
      });
    case Rotation::Half:
      return Moved(picture, w, h, [w, h](std::int32_t x, std::int32_t y) {
        return Point{w - 1 - x, h - 1 - y};
      });
    case Rotation::ThreeQuarters:
      return Moved(picture, h, w, [w](std::int32_t x, std::int32_t y) {
        return Point{w - 1 - y, x};
      });
  }
  return picture;
}

Pixels Mirror(const Pixels& picture, Flip flip) {
  const std::int32_t w = picture.Width();
  const std::int32_t h = picture.Height();
  if (flip == Flip::Horizontal) {
    return Moved(picture, w, h, [w](std::int32_t x, std::int32_t y) {
      return Point{w - 1 - x, y};
    });
  }
  Pixels mirrored(w, h, picture.Channels());
  for (std::int32_t y = 0; y < h; ++y) {
    std::memcpy(mirrored.Row(y), picture.Row(h - 1 - y), picture.RowBytes());
  }
  return mirrored;
}

}  // namespace edit
