#pragma once

#include "edit/edits.h"
#include "edit/pixels.h"

namespace edit {

// The edits that move pixels without changing them. Each gives a new
// picture of the same channels.

// The region `box` of `picture`, which must lie inside it (see CheckCrop).
Pixels Crop(const Pixels& picture, const CropBox& box);

// `picture` turned clockwise; a quarter turn swaps width and height.
Pixels Rotate(const Pixels& picture, Rotation rotation);

// `picture` mirrored.
Pixels Mirror(const Pixels& picture, Flip flip);

}  // namespace edit
