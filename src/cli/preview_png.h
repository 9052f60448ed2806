#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cli/output.h"
#include "core/pixel_format.h"
#include "core/shown_colour.h"

namespace cli {

// Writes a PNG of what a display shows for a packed picture: every pixel
// widened back to 8 bits a channel as core::Shown gives it, with its opacity
// for a format with an alpha channel. Rows come one at a time, top row first;
// Finish writes the end of the file. Throws
// std::runtime_error with a reason when the PNG cannot be made, and passes on
// the output's own errors.
class PreviewPng {
 public:
  // An indexed format's pixels show as the colours of `palette`.
  PreviewPng(Output& output, std::int32_t width, std::int32_t height,
             const core::PixelEncoding& encoding, std::vector<core::Bgr24> palette = {});
  ~PreviewPng();

  PreviewPng(const PreviewPng&) = delete;
  PreviewPng& operator=(const PreviewPng&) = delete;

  // `packed` holds the row's pixels in the encoding, a pixel below a byte in
  // a byte of its own (as PackedRows hands them to its watcher).
  void Row(const std::uint8_t* packed);
  void Finish();

  // The state that libpng's callbacks reach.
  struct Writer;

 private:
  std::unique_ptr<Writer> writer_;
};

}  // namespace cli
