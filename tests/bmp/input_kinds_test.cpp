/*
 * Checks that a picture's kind is told from its opening bytes and that the kinds are listed in a
 * fixed order. Each case goes through KindOf, where a null result counts as the empty name, so
 * near misses and cut signatures sit in the same table as real ones.
 */
#include "bmp/input_kinds.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace bmp_test {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(InputKinds, KnownByTheirFirstBytesAlone) {
  // Starts with zero bytes inside are given an explicit length, since a plain literal would end at
  // its first zero.
  const std::pair<std::string, std::string_view> cases[] = {
      {"BM", "BMP"},
      {"BMxxxx", "BMP"},
      {std::string("\x89PNG\r\n\x1A\n\0\0", 10), "PNG"},
      {"\xFF\xD8\xFF\xE0", "JPEG"},
      {"GIF87a", "GIF"},
      {"GIF89a\x01\0", "GIF"},
      {"GIF8", ""},
      {"GIF90a", ""},
      {"P6\n3 2\n255\n", "Netpbm"},
      {"P1 ", "Netpbm"},
      {"P7\n", "Netpbm"},
      {"P8\n", ""},
      {"P1x", ""},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "WebP"},
      {std::string("RIFF\x10\0\0\0AVI LIST", 16), ""},
      {"\x89PNG\r\n", ""},
      {"\xFF\xD8", ""},
      {"B", ""},
      {"", ""},
  };
  for (const auto& [start, name] : cases) {
    const bmp::InputKind* kind = bmp::KindOf(Bytes(start));
    EXPECT_EQ(kind != nullptr ? kind->name : "", name) << start;
  }
}

TEST(InputKinds, NamedInTheirOrderForASentence) {
  EXPECT_EQ(bmp::KindNames(), "BMP, PNG, JPEG, GIF, Netpbm and WebP");
}

}  // namespace
}  // namespace bmp_test
