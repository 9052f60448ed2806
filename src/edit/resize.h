#pragma once

#include <cstdint>

#include "core/shown_colour.h"
#include "edit/edits.h"
#include "edit/pixels.h"

namespace edit {

// The widest picture a resize takes or makes: the resampler counts the bytes
// of its rows' scratch buffers in int, which this keeps far from overflowing.
inline constexpr std::int32_t kMaxResizeWidth = std::int32_t{1} << 24;

// `picture`, which has pixels and is no wider than kMaxResizeWidth, brought
// to `size`, no wider either, as its fit says, with the
// Catmull-Rom cubic (the filter Pillow calls BICUBIC; its reach widens with
// the scale when shrinking, so that fine patterns blur rather than alias).
// Channels are filtered as stored, not in linear light, as other programs
// resize; opacity weighs each pixel's colours (premultiplied), so that the
// colour of transparent pixels never bleeds into their neighbours. Past the
// picture's edges its edge pixels are repeated. Contain pads with `padding`,
// opaque, the picture in the middle (an odd pixel of padding going to the
// right or bottom). Throws std::runtime_error (or std::bad_alloc)
// when memory runs out.
Pixels Resize(const Pixels& picture, const ResizeTo& size, core::Bgr24 padding);

}  // namespace edit
