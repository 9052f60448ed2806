#include "edit/apply.h"

#include <stdexcept>

#include "edit/geometry.h"
#include "edit/resize.h"

namespace edit {
namespace {

std::string SizeOf(const Pixels& picture) {
  return std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
}

void CheckCrop(const Pixels& picture, const CropBox& box) {
  // In 64 bits, so that no sum of the box's numbers wraps round.
  if (std::int64_t{box.x} + box.width <= picture.Width() &&
      std::int64_t{box.y} + box.height <= picture.Height()) {
    return;
  }
  Edits crop;
  crop.crop = box;
  throw std::runtime_error(Describe(crop) + " reaches past the picture, which is " +
                           SizeOf(picture) + " pixels");
}

}  // namespace

Pixels ApplyEdits(Pixels picture, const Edits& edits, core::Bgr24 padding) {
  if (edits.crop) {
    CheckCrop(picture, *edits.crop);
    picture = Crop(picture, *edits.crop);
  }
  if (edits.rotation) picture = Rotate(picture, *edits.rotation);
  if (edits.flip) picture = Mirror(picture, *edits.flip);
  if (edits.resize) {
    if (picture.Width() <= 0 || picture.Height() <= 0) {
      throw std::runtime_error("the picture is empty (" + SizeOf(picture) +
                               "): there is nothing to resize");
    }
    if (picture.Width() > kMaxResizeWidth) {
      throw std::runtime_error("the picture is " + SizeOf(picture) +
                               " pixels: resizing takes pictures up to " +
                               std::to_string(kMaxResizeWidth) + " pixels wide");
    }
    picture = Resize(picture, *edits.resize, padding);
  }
  return picture;
}

}  // namespace edit
