#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "support/bmp_builder.h"

namespace bmp_test {

// Success when `image` holds exactly the pixels of `expected`; otherwise says
// which pixel differs first.
::testing::AssertionResult SamePixels(const bmp::Image& image, const BgrPicture& expected);

// Success when decoding `file` throws a DecodeError of `kind` whose message
// contains `reason`; otherwise says what happened instead.
::testing::AssertionResult RefusedAs(std::vector<std::uint8_t> file, bmp::DecodeError::Kind kind,
                                     std::string_view reason);

// A test name made of a file name: every character gtest does not allow
// becomes '_'.
std::string TestNameOf(std::string fileName);

}  // namespace bmp_test
