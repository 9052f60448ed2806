#pragma once

#include <array>
#include <string_view>

#include "core/bit_rows.h"
#include "core/pixel_format.h"

namespace cli {

// A shorthand for the options that suit one reader of the bytes: a row of
// kPresets. Options given beside a preset win over its values.
struct Preset {
  std::string_view name;    // --preset's value
  std::string_view readBy;  // the call that reads the bytes, for --help
  const core::PixelFormat* format = nullptr;
  core::BitOrder bitOrder = core::BitOrder::MsbFirst;
  core::Scan scan = core::Scan::Rows;
};

inline constexpr std::array<Preset, 3> kPresets{{
    {"adafruit-gfx", "Adafruit GFX drawBitmap(): mono, rows most significant bit\nfirst",
     &core::FormatNamed("mono"), core::BitOrder::MsbFirst, core::Scan::Rows},
    {"xbm",
     "u8g2 drawXBM(), Adafruit GFX drawXBitmap() and X bitmaps: mono,\n"
     "rows least significant bit first",
     &core::FormatNamed("mono"), core::BitOrder::LsbFirst, core::Scan::Rows},
    {"ssd1306",
     "SSD1306, SH1106 and PCD8544 display memory (Adafruit_SSD1306's\n"
     "buffer): mono in pages of 8 rows, bit 0 at the top",
     &core::FormatNamed("mono"), core::BitOrder::MsbFirst, core::Scan::Pages},
}};

}  // namespace cli
