/*
 * Edits a decoded picture by joining its colours and opacity into one buffer of 3 or 4 channels a
 * pixel, passing that to the edit code and splitting the result into a new image. The edits may
 * change the size and the channels, so the new image is laid out from the edited pixels, not from
 * the source.
 */
#include "cli/edited_picture.h"

#include <utility>

#include "bmp/image_builder.h"
#include "edit/apply.h"

namespace cli {
namespace {

edit::Pixels PixelsOf(bmp::PictureRows picture) {
  const int channels = picture.HasAlpha() ? 4 : 3;
  edit::Pixels pixels(picture.Width(), picture.Height(), channels);
  for (std::int32_t y = 0; y < picture.Height(); ++y) {
    const bmp::PictureRows::Row row = picture.Next();
    std::uint8_t* out = pixels.Row(y);
    for (std::int32_t x = 0; x < picture.Width(); ++x, out += channels) {
      for (int c = 0; c < 3; ++c) out[c] = row.colours[3 * x + c];
      // The fourth channel exists only where HasAlpha() was true, so a row may carry opacity only
      // then.
      if (row.alpha != nullptr) out[3] = row.alpha[x];
    }
  }
  return pixels;
}

bmp::Image ImageOf(const edit::Pixels& pixels) {
  bmp::Image image = bmp::ImageBuilder::Blank(pixels.Width(), pixels.Height());
  if (pixels.HasAlpha()) bmp::ImageBuilder::AddAlpha(image);
  const int channels = pixels.Channels();
  for (std::int32_t y = 0; y < pixels.Height(); ++y) {
    const std::uint8_t* in = pixels.Row(y);
    std::uint8_t* colours = bmp::ImageBuilder::Row(image, y);
    // AlphaRow is asked for only where AddAlpha has run above.
    std::uint8_t* alpha = pixels.HasAlpha() ? bmp::ImageBuilder::AlphaRow(image, y) : nullptr;
    for (std::int32_t x = 0; x < pixels.Width(); ++x, in += channels) {
      for (int c = 0; c < 3; ++c) colours[3 * x + c] = in[c];
      if (alpha != nullptr) alpha[x] = in[3];
    }
  }
  return image;
}

}  // namespace

bmp::Image EditedPicture(bmp::PictureRows picture, const edit::Edits& edits, core::Bgr24 padding) {
  // Statements of their own, since a parameter taken by value may live until
  // the end of the expression that made the call.
  edit::Pixels pixels = PixelsOf(std::move(picture));
  // Gives up the buffer to ApplyEdits; pixels must not be read after this.
  const edit::Pixels edited = edit::ApplyEdits(std::move(pixels), edits, padding);
  return ImageOf(edited);
}

}  // namespace cli
