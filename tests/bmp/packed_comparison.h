#pragma once

#include <QImage>
#include <string>

#include "bmp/bmp_decoder.h"

namespace bmp_test {

// The first pixel of `decoded` whose packed byte in some layout differs from
// that of `reference` (in Format_ARGB32), or nothing when every pixel
// agrees. Pixels the reference shows fully transparent are skipped: their
// colour means nothing. Only the top bits that packing keeps are compared.
std::string FirstPackedDifference(const bmp::Image& decoded, const QImage& reference);

// A reference picture from a file, as non-premultiplied ARGB32; a null image
// when it cannot be read.
QImage LoadReference(const std::string& path);

}  // namespace bmp_test
