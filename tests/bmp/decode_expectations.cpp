#include "decode_expectations.h"

#include <cctype>

#include "support/bmp_builder.h"

namespace bmp_test {
namespace {

// The switch has no default, so a compiler can warn when a new kind is not listed; the return
// after it covers values outside the enum.
const char* KindName(bmp::DecodeError::Kind kind) {
  switch (kind) {
    case bmp::DecodeError::Kind::Truncated: return "Truncated";
    case bmp::DecodeError::Kind::Malformed: return "Malformed";
    case bmp::DecodeError::Kind::Unsupported: return "Unsupported";
    case bmp::DecodeError::Kind::TooLarge: return "TooLarge";
  }
  return "an unknown kind";
}

}  // namespace

::testing::AssertionResult SamePixels(const bmp::Image& image, const BgrPicture& expected) {
  // The sizes must agree before the loops run, because they index both pictures with the expected
  // width and height.
  if (image.Width() != expected.width || image.Height() != expected.height) {
    return ::testing::AssertionFailure()
           << "size " << image.Width() << " x " << image.Height() << ", expected " << expected.width
           << " x " << expected.height;
  }
  const BgrPicture actual = PixelsOf(image);
  for (std::int32_t y = 0; y < expected.height; ++y) {
    for (std::int32_t x = 0; x < expected.width; ++x) {
      const Bgr got = actual.At(x, y);
      const Bgr want = expected.At(x, y);
      if (!(got == want)) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int{got.blue} << "," << int{got.green}
               << "," << int{got.red} << ", expected " << int{want.blue} << "," << int{want.green}
               << "," << int{want.red} << " (blue,green,red)";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult RefusedAs(std::vector<std::uint8_t> file, bmp::DecodeError::Kind kind,
                                     std::string_view reason) {
  try {
    // Only DecodeError is caught below; another exception type leaves this function and fails the
    // test through gtest.
    const bmp::Image image = bmp::Decode(std::move(file));
    return ::testing::AssertionFailure()
           << "decoded a " << image.Width() << " x " << image.Height() << " picture";
  } catch (const bmp::DecodeError& error) {
    if (error.kind() != kind ||
        std::string_view(error.what()).find(reason) == std::string_view::npos) {
      return ::testing::AssertionFailure()
             << "refused as " << KindName(error.kind()) << " \"" << error.what() << "\", expected "
             << KindName(kind) << " with \"" << reason << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameFrame(const bmp::Image& frame, const bmp::Image& reference,
                                     bool dropped) {
  if (frame.Width() != reference.Width() || frame.Height() != reference.Height()) {
    return ::testing::AssertionFailure() << frame.Width() << " x " << frame.Height();
  }
  for (std::int32_t y = 0; y < frame.Height(); ++y) {
    for (std::int32_t x = 0; x < frame.Width(); ++x) {
      const std::uint8_t expectedAlpha = reference.HasAlpha() ? reference.AlphaLine(y)[x] : 0xFF;
      const std::uint8_t alpha = frame.HasAlpha() ? frame.AlphaLine(y)[x] : 0xFF;
      const std::uint8_t* got = frame.ScanLine(y) + 3 * x;
      const std::uint8_t* expected = reference.ScanLine(y) + 3 * x;
      const std::uint8_t black[3] = {0, 0, 0};
      if (dropped && expectedAlpha == 0) expected = black;
      const bool sameColour =
          (!dropped && expectedAlpha == 0) ||
          (got[0] == expected[0] && got[1] == expected[1] && got[2] == expected[2]);
      if (alpha != (dropped ? 0xFF : expectedAlpha) || !sameColour) {
        return ::testing::AssertionFailure()
               << "pixel " << x << ", " << y << " is " << int{got[2]} << "," << int{got[1]} << ","
               << int{got[0]} << " alpha " << int{alpha} << "; expected " << int{expected[2]} << ","
               << int{expected[1]} << "," << int{expected[0]} << " alpha " << int{expectedAlpha};
      }
    }
  }
  return ::testing::AssertionSuccess();
}

std::string TestNameOf(std::string fileName) {
  for (char& c : fileName) {
    // The cast matters because isalnum is undefined for negative char values. "im-rgb24.png"
    // becomes "im_rgb24_png"; names that differ only in replaced characters become equal.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return fileName;
}

}  // namespace bmp_test
