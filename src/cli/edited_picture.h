#pragma once

#include "bmp/bmp_decoder.h"
#include "bmp/picture_rows.h"
#include "core/shown_colour.h"
#include "edit/edits.h"

namespace cli {

// The rows of `picture`, read whole, with `edits` made to them (contain pads
// with `padding`), as a decoded picture: its opacity kept where it has it.
// `picture` is let go of once its rows are read, so that no more than two
// copies of the picture are held at once. Throws what reading the rows
// throws, and std::runtime_error where an edit does not fit the picture.
bmp::Image EditedPicture(bmp::PictureRows picture, const edit::Edits& edits, core::Bgr24 padding);

}  // namespace cli
