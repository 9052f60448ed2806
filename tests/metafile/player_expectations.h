#pragma once

// What the player tests share. Most files are placeable WMFs with the
// bounding box (0,0)-(100,100), or EMFs whose frame is one inch of a 100-dpi
// reference device, played into (0,0)-(200,200): one logical unit (or device
// pixel) is two output pixels.

#include <cstdint>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "metafile/geometry.h"
#include "support/metafile_builder.h"

namespace metafile_test {

using Bytes = std::vector<std::uint8_t>;
using Log = std::vector<std::string>;

inline constexpr std::uint32_t kRed = Rgb(255, 0, 0);
inline constexpr std::uint32_t kGreen = Rgb(0, 255, 0);
inline constexpr std::uint32_t kBlue = Rgb(0, 0, 255);

inline constexpr std::uint32_t kSrcCopy = 0x00CC0020;
inline constexpr std::uint32_t kPatCopy = 0x00F00021;
inline constexpr std::uint32_t kBlackness = 0x00000042;
inline constexpr std::uint32_t kWhiteness = 0x00FF0062;
inline constexpr std::uint32_t kDstInvert = 0x00550009;

inline constexpr std::uint32_t kStock = 0x80000000;

Bytes Wmf(const WmfBuilder& b);

// One inch of a 100-dpi device: 100 device pixels, 2540 hundredths of a mm.
EmfBuilder::Header EmfHeader();

Bytes Emf(const EmfBuilder& b);

Bytes FileOf(const WmfBuilder& b);
Bytes FileOf(const EmfBuilder& b);

Log LogOf(const Bytes& file);

std::uint32_t PixelAt(const bmp::Image& image, int x, int y);

void ExpectNear(metafile::Point actual, metafile::Point expected, const char* what);

// Red, green / blue, white.
extern const Bytes kDib;

struct LogCase {
  const char* name;
  Bytes file;
  Log log;
};

void ExpectLogs(const std::vector<LogCase>& cases);

}  // namespace metafile_test
