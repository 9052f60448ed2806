#include "cli/picture_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cli_test {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(PictureKind, RefusalsNameTheFormatWhereTheyCan) {
  std::string emf(44, '\0');
  emf.replace(40, 4, " EMF");
  const std::pair<std::string, std::string> cases[] = {
      {std::string("II*\0", 4),
       "this is a TIFF file; bmp2hex reads BMP, PNG, JPEG, GIF, Netpbm and WebP"},
      {std::string("RIFF\x10\0\0\0AVI LIST", 16), "this is not a picture of a kind"},
      {std::string("\0\0\1\0\1\0", 6), "this is a Windows icon file"},
      {emf, "this is an enhanced metafile (EMF)"},
      {"hello, world\n", "this is a text file"},
      {"\x01\x02\x03",
       "this is not a picture of a kind bmp2hex knows; it reads BMP, PNG, JPEG, GIF, Netpbm and "
       "WebP"},
  };
  for (const auto& [start, reason] : cases) {
    EXPECT_EQ(cli::RefusalOf(Bytes(start)).rfind(reason, 0), 0u)
        << start << ": " << cli::RefusalOf(Bytes(start));
  }
}

}  // namespace
}  // namespace cli_test
