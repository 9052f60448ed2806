/*
 * Turns the text of the picture-editing options into values for the edit code, and refuses text
 * that does not fit. The crop box and the resize size are cut at their separators, and each piece
 * must be a whole decimal number with nothing around it. The other options are looked up by exact
 * name in the tables of the edit code.
 */
#include "cli/edit_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "cli/choices.h"
#include "cli/options.h"
#include "edit/resize.h"

namespace cli {
namespace {

// `text` cut at each `separator`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find(separator, at);
    // Without a further separator, end - at is at least the length left, so substr takes the rest.
    // Empty pieces are kept: "1,,2" gives three parts.
    parts.push_back(text.substr(at, end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

// A whole number of at least `least` that fits a picture's coordinates, else
// nothing.
std::optional<std::int32_t> Number(std::string_view digits, std::int32_t least) {
  std::int32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Emptiness is tested first, since front() needs a character. "12a" fails because end stops at
  // the "a", 2147483648 because it overflows, and "-0" by its sign, as it would otherwise pass for
  // 0.
  if (digits.empty() || digits.front() == '-' || error != std::errc() ||
      end != digits.data() + digits.size() || number < least) {
    return std::nullopt;
  }
  return number;
}

}  // namespace

edit::CropBox ParseCrop(const std::string& value) {
  const std::vector<std::string_view> parts = Split(value, ',');
  std::optional<std::int32_t> numbers[4];
  if (parts.size() == 4) {
    // A wrong count of parts leaves all four numbers empty, so the test below refuses it too.
    for (std::size_t i = 0; i < 4; ++i) numbers[i] = Number(parts[i], i < 2 ? 0 : 1);
  }
  if (!std::ranges::all_of(numbers, [](const auto& number) { return number.has_value(); })) {
    throw UsageError(
        "--crop takes X,Y,W,H: the left and top edges from 0 and a width and height from 1, "
        "not '" +
        value + "'");
  }
  return {*numbers[0], *numbers[1], *numbers[2], *numbers[3]};
}

edit::Rotation ParseRotation(const std::string& value) {
  return NamedRow<NameCase::Exact>(edit::kRotations, value, "--rotate").rotation;
}

edit::Flip ParseFlip(const std::string& value) {
  return NamedRow<NameCase::Exact>(edit::kFlips, value, "--flip").flip;
}

edit::Fit ParseFit(const std::string& value) {
  return NamedRow<NameCase::Exact>(edit::kFits, value, "--fit").fit;
}

edit::ResizeTo ParseResize(const std::string& value, std::uint64_t maxPixels) {
  const std::vector<std::string_view> parts = Split(value, 'x');
  const std::optional<std::int32_t> width = parts.size() == 2 ? Number(parts[0], 1) : std::nullopt;
  const std::optional<std::int32_t> height = parts.size() == 2 ? Number(parts[1], 1) : std::nullopt;
  if (!width || !height) {
    throw UsageError("--resize takes WxH, a width and height from 1 (128x64), not '" + value + "'");
  }
  if (*width > edit::kMaxResizeWidth) {
    throw UsageError("--resize " + value + " is wider than the " +
                     std::to_string(edit::kMaxResizeWidth) + " pixels a resize can make");
  }
  // Widened before multiplying: 50000 x 50000 is 2,500,000,000, too much for 32 signed bits.
  if (static_cast<std::uint64_t>(*width) * static_cast<std::uint64_t>(*height) > maxPixels) {
    throw UsageError("--resize " + value + " makes a picture of more than the " +
                     std::to_string(maxPixels) + " pixels a picture may have");
  }
  return {*width, *height, edit::Fit::Contain};
}

}  // namespace cli
