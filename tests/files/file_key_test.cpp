#include "files/file_key.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scratch_dir.h"

namespace files_test {
namespace {

namespace fs = std::filesystem;

// An output is told apart from an existing file as a file: by any of its
// names it is the same, and no name of another file, or of none yet, is.
TEST(WouldWrite, FindsTheExistingFileByAnyOfItsNamesAndNothingElse) {
  const testing_support::ScratchDir dir;
  const fs::path picture = dir / "picture.bmp";
  testing_support::WriteAll(picture, "BM");
  testing_support::WriteAll(dir / "copy.bmp", "BM");
  fs::create_symlink(picture, dir / "link.bmp");
  fs::create_symlink("link.bmp", dir / "link to link.bmp");
  fs::create_hard_link(picture, dir / "hard.bmp");
  fs::create_directory_symlink(dir.path(), dir / "folder");
  fs::create_symlink(dir / "nowhere.bmp", dir / "dangling.bmp");
  struct Case {
    fs::path output;
    fs::path existing;
    bool writes;
  };
  const Case cases[] = {
      {picture, picture, true},
      {dir / "link.bmp", picture, true},
      {dir / "link to link.bmp", picture, true},
      {dir / "hard.bmp", picture, true},
      {dir / "folder" / "picture.bmp", picture, true},
      {dir / "." / "picture.bmp", dir / "link.bmp", true},
      {dir / "copy.bmp", picture, false},
      {dir / "new.bmp", picture, false},
      {dir / "dangling.bmp", picture, false},
      // A name of no file yet is no file to lose, even the output's own.
      {dir / "new.bmp", dir / "new.bmp", false},
      {dir / "dangling.bmp", dir / "nowhere.bmp", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(files::WouldWrite(c.output, c.existing), c.writes)
        << c.output << " over " << c.existing;
  }
}

}  // namespace
}  // namespace files_test
