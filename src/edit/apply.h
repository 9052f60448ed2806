#pragma once

#include "core/shown_colour.h"
#include "edit/edits.h"
#include "edit/pixels.h"

namespace edit {

// `picture` with `edits` made in their order (crop, rotate, flip, resize);
// contain pads with `padding`. Throws std::runtime_error with a reason a
// person can act on where an edit does not fit the picture: a crop that
// reaches past its edges, a resize of a picture without pixels.
Pixels ApplyEdits(Pixels picture, const Edits& edits, core::Bgr24 padding);

}  // namespace edit
