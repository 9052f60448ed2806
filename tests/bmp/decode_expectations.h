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

// Success when calling `decode` throws a DecodeError of `kind` whose message
// contains `reason`; otherwise says what happened instead.
template <class Decoder>
::testing::AssertionResult Refuses(Decoder decode, bmp::DecodeError::Kind kind,
                                   std::string_view reason) {
  try {
    const bmp::Image image = decode();
    return ::testing::AssertionFailure() << "decoded " << image.Width() << " x " << image.Height();
  } catch (const bmp::DecodeError& error) {
    if (error.kind() == kind &&
        std::string_view(error.what()).find(reason) != std::string_view::npos) {
      return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "refused with \"" << error.what() << "\"";
  }
}

// Success when `frame` shows what `reference` (another program's PNG of it)
// does: the same opacity everywhere, the same colour where it is not wholly
// transparent; with `dropped` (opacity was not kept), every pixel opaque and
// black where the reference is transparent.
::testing::AssertionResult SameFrame(const bmp::Image& frame, const bmp::Image& reference,
                                     bool dropped);

// A test name made of a file name: every character gtest does not allow
// becomes '_'.
std::string TestNameOf(std::string fileName);

}  // namespace bmp_test
