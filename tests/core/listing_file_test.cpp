#include "core/listing_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::ReadAll;

class ListingFileTest : public ::testing::Test {
 protected:
  testing_support::ScratchDir dir_;
};

TEST_F(ListingFileTest, EveryLineEndsInCrLfAndBytesStandAsGiven) {
  const fs::path target = dir_ / "out.txt";
  core::AtomicListingFile file(target);
  // The empty line comes as a view without an address, as the listing gives it.
  for (std::string_view line : {std::string_view("BMP File Name = /a/\xE9\xFF.bmp"),
                                std::string_view(), std::string_view("0xFF, 0x03, ")}) {
    file.WriteLine(line);
  }
  file.Commit();
  EXPECT_EQ(ReadAll(target),
            std::string("BMP File Name = /a/\xE9\xFF.bmp\r\n\r\n0xFF, 0x03, \r\n"));
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(ListingFileTest, LinesAndBytesOfManyChunksAndOneLongerThanAChunkArriveInOrder) {
  // Lines of varying length that fill several write chunks, with a line of
  // several megabytes in the middle that bypasses them.
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i) {
    lines.emplace_back(static_cast<std::size_t>(i * 7 % 7000), static_cast<char>('a' + i % 26));
  }
  lines.insert(lines.begin() + 1500, std::string(std::size_t{9} << 20, 'L'));
  const fs::path target = dir_ / "big.txt";
  core::AtomicListingFile file(target);
  std::string expected;
  // Every third piece is written as bytes without a line end, as C sources,
  // raw bytes and pictures are.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % 3 == 0) {
      file.Write(lines[i]);
      expected += lines[i];
    } else {
      file.WriteLine(lines[i]);
      expected += lines[i] + "\r\n";
    }
  }
  file.Commit();
  const std::string written = ReadAll(target);
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected);
}

TEST_F(ListingFileTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
  const fs::path target = dir_ / "out.txt";
  std::ofstream(target) << "an older and much longer listing\r\n";
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  core::AtomicListingFile file(target);
  file.WriteLine("new");
  file.Commit();
  EXPECT_EQ(ReadAll(target), "new\r\n");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ListingFileTest, WithoutCommitTheOldFileStaysAndNothingIsLeftBehind) {
  const fs::path target = dir_ / "out.txt";
  std::ofstream(target) << "old\r\n";
  {
    core::AtomicListingFile file(target);
    file.WriteLine("half of a new listing");
  }
  EXPECT_EQ(ReadAll(target), "old\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"out.txt"});
}

TEST_F(ListingFileTest, CreateFailureNamesTheStageAndPath) {
  const fs::path target = dir_ / "no such folder" / "out.txt";
  try {
    core::AtomicListingFile file(target);
    FAIL() << "a file was created in a missing folder";
  } catch (const core::ListingFileError& error) {
    EXPECT_EQ(error.stage(), core::ListingFileError::Stage::Create);
    EXPECT_EQ(error.path(), target);
    EXPECT_NE(std::string(error.what()).find("No such file or directory"), std::string::npos)
        << error.what();
  }
}

TEST_F(ListingFileTest, WriteFailureOnAFullDeviceIsReportedAtCommit) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available here";
  core::AtomicListingFile file("/dev/full");
  file.WriteLine("0xFF, ");
  try {
    file.Commit();
    FAIL() << "writing to a full device reported success";
  } catch (const core::ListingFileError& error) {
    EXPECT_EQ(error.stage(), core::ListingFileError::Stage::Write);
  }
}

TEST_F(ListingFileTest, ASymbolicLinkKeepsPointingAtTheNewListing) {
  const fs::path real = dir_ / "real.txt";
  const fs::path link = dir_ / "link.txt";
  std::ofstream(real) << "old\r\n";
  fs::create_symlink(real, link);
  core::AtomicListingFile file(link);
  file.WriteLine("new");
  file.Commit();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(real), "new\r\n");
}

}  // namespace
