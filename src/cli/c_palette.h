#pragma once

#include <string>
#include <vector>

#include "cli/formats.h"
#include "core/pixel_format.h"
#include "core/shown_colour.h"

namespace cli {

// The bytes of `palette`'s entries, each packed into `encoding`.
std::string PaletteBytes(const std::vector<core::Bgr24>& palette,
                         const core::PixelEncoding& encoding);

// What each entry of `palette` shows as once packed into `encoding` and
// widened back, for previews.
std::vector<core::Bgr24> ShownPalette(const std::vector<core::Bgr24>& palette,
                                      const core::PixelEncoding& encoding);

// For an indexed format, the C source's palette: SYMBOL_PALETTE_COLOURS and
// const uint8_t symbol_palette[], one entry a line, each as
// notes.paletteEncoding stores it; "" for any other format. The C writer
// puts it after the indices.
std::string CPalette(const OutputNotes& notes);

}  // namespace cli
