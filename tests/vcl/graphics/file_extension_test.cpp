/*
 * Checks that a file's extension is taken from its name alone, ignoring dots in folders, keeping
 * its case and being empty when nothing follows the dot.
 */
#include <gtest/gtest.h>

#include <utility>

#include "vcl/graphics/picture.h"

namespace vcl_test {
namespace {

TEST(FileExtension, IsTheTextAfterTheLastDotOfTheFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/a.bmp", "bmp"}, {"/tmp/a.b.ICO", "ICO"}, {"/tmp/a", ""},   {"/tmp/dir.d/a", ""},
      {"/tmp/a.", ""},       {"/tmp/.bmp", "bmp"},    {"a.wmf", "wmf"},
  };
  for (const auto& [path, extension] : cases)
    EXPECT_EQ(vcl::FileExtension(path), extension) << path;
}

}  // namespace
}  // namespace vcl_test
