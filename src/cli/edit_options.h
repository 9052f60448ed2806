#pragma once

#include <cstdint>
#include <string>

#include "edit/edits.h"

namespace cli {

// The values of the options that edit a picture before it is packed. Each
// throws UsageError saying what the option takes.

// --crop X,Y,W,H: the top-left pixel and a size of at least 1 x 1.
edit::CropBox ParseCrop(const std::string& value);
// --rotate 90, 180 or 270.
edit::Rotation ParseRotation(const std::string& value);
// --flip h or v.
edit::Flip ParseFlip(const std::string& value);
// --resize WxH, at least 1 x 1, at most `maxPixels` pixels and
// edit::kMaxResizeWidth wide.
edit::ResizeTo ParseResize(const std::string& value, std::uint64_t maxPixels);
// --fit contain, cover or stretch.
edit::Fit ParseFit(const std::string& value);

}  // namespace cli
