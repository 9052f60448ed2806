#pragma once

#include <string>
#include <string_view>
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

// For an indexed format, the parts of the C source's palette; each is ""
// for any other format. The C writer places them and gives the array the
// pixels' storage.
// The array's name: symbol_palette.
std::string CPaletteName(const OutputNotes& notes);
// The comment that says how an entry is stored, and SYMBOL_PALETTE_COLOURS:
// a line apart from the macros before it.
std::string CPaletteMacro(const OutputNotes& notes);
// "symbol_palette[SYMBOL_PALETTE_COLOURS * 2]", for its declarations.
std::string CPaletteArray(const OutputNotes& notes);
// One entry a line after `indent`, each as notes.paletteEncoding stores it.
std::string CPaletteEntries(const OutputNotes& notes, std::string_view indent);

}  // namespace cli
