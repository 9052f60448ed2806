#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;
using testing_support::WriteAll;

// Makes a scratch folder with a file and a read-only folder in it, lets it go,
// and gives back where it was.
fs::path UseAndDrop() {
  const ScratchDir dir;
  WriteAll(dir / "file", "bytes");
  fs::create_directory(dir / "locked");
  WriteAll(dir / "locked" / "file", "bytes");
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  return dir.path();
}

// Whatever the test's name, the scratch folder sits directly in the temporary
// folder, so removing it leaves nothing behind.
void ExpectNothingLeft() {
  const fs::path path = UseAndDrop();
  EXPECT_EQ(path.parent_path(), fs::temp_directory_path());
  EXPECT_FALSE(fs::exists(path));
}

TEST(ScratchDirTest, LeavesNothingBehind) { ExpectNothingLeft(); }

TEST(ScratchDirTest, TwoAtOnceAreDistinct) {
  const ScratchDir first;
  const ScratchDir second;
  EXPECT_NE(first.path(), second.path());
  EXPECT_TRUE(fs::is_directory(first.path()));
  EXPECT_TRUE(fs::is_directory(second.path()));
}

class ScratchDirInParameterisedTest : public ::testing::TestWithParam<int> {};

TEST_P(ScratchDirInParameterisedTest, LeavesNothingBehind) { ExpectNothingLeft(); }

INSTANTIATE_TEST_SUITE_P(Cases, ScratchDirInParameterisedTest, ::testing::Values(1, 2));

}  // namespace
}  // namespace testing_support
