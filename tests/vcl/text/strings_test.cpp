/*
 * Checks that TStrings keeps lines as raw bytes, tells its subscribers about changes and saves
 * itself to a file. Text and files end every line with CR LF, the last one too, so the helper
 * Joined gives the expected result for both. Handlers run after a change, or once at the outermost
 * EndUpdate, and stay registered as long as the Subscription returned by OnChange lives. The file
 * tests work in a scratch folder and also cover paths that cannot be created or written.
 */
#include "vcl/text/strings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "vcl/base/sysutils.h"

namespace vcl_test {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadAll;
using testing_support::WriteAll;

// Lines that break code which treats text as C strings or splits it at line ends. The length 10
// keeps the bytes after the NUL, and the empty last line shows whether a trailing blank line gets
// lost.
const std::vector<std::string> kOddLines = {
    "BMP File Name = /home/j\xC3\xBCrgen/\xE9t\xE9 \xFF\xFE.bmp",  // UTF-8 and stray bytes
    "",
    "0xFF, 0x03, ",
    std::string("nul\0inside", 10),
    "carriage\rreturn and line\nfeed kept as bytes",
    "",
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void AddAll(vcl::TStrings& strings, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) strings.Add(line);
}

TEST(TStringsTest, KeepsEveryLineByteForByte) {
  vcl::TStrings strings;
  AddAll(strings, kOddLines);
  ASSERT_EQ(strings.Count(), static_cast<int>(kOddLines.size()));
  for (int i = 0; i < strings.Count(); ++i) {
    EXPECT_EQ(strings.Strings(i), kOddLines[static_cast<std::size_t>(i)]) << "line " << i;
  }
  EXPECT_EQ(strings.Text(), Joined(kOddLines));
  // The length includes two bytes of line end for each line, so it equals the size of the saved
  // file.
  EXPECT_EQ(strings.TextLength(), Joined(kOddLines).size());
}

TEST(TStringsTest, KeepsLinesWhileTheBufferGrowsManyTimes) {
  vcl::TStrings strings;
  std::vector<std::string> lines;
  for (int i = 0; i < 3000; ++i)
    lines.push_back(std::string(static_cast<std::size_t>(i % 700), char('a' + i % 26)));
  AddAll(strings, lines);
  ASSERT_EQ(strings.Count(), 3000);
  for (int i = 0; i < strings.Count(); ++i)
    ASSERT_EQ(strings.Strings(i), lines[static_cast<std::size_t>(i)]);
}

TEST(TStringsTest, AddingOneOfItsOwnLinesCopiesItBeforeTheBufferMoves) {
  // Lines this long outgrow the first block of the buffer at once, and every
  // few lines after that.
  const std::string line = std::string(40000, 'x') + "end";
  vcl::TStrings strings;
  strings.Add(line);
  // In pass i the list holds i + 1 lines, so the line added is a copy of the last one. Damage in
  // one copy would carry on into the later ones, and the "end" mark shows a tail that was cut off.
  for (int i = 0; i < 60; ++i) strings.Add(strings.Strings(i));
  for (int i = 0; i < strings.Count(); ++i) EXPECT_EQ(strings.Strings(i), line) << i;
}

TEST(TStringsTest, ClearEmptiesAndTheListCanBeFilledAgain) {
  vcl::TStrings strings;
  AddAll(strings, kOddLines);
  strings.Clear();
  EXPECT_EQ(strings.Count(), 0);
  EXPECT_EQ(strings.Text(), "");
  EXPECT_EQ(strings.TextLength(), 0u);
  strings.Add("again");
  EXPECT_EQ(strings.Text(), "again\r\n");
}

TEST(TStringsTest, TakeFromMovesEveryLineAndReportsBothSides) {
  vcl::TStrings shown;
  shown.Add("old listing");
  const std::uint64_t shownGeneration = shown.Generation();
  vcl::TStrings built;
  AddAll(built, kOddLines);
  // Storing the count seen by each call checks two things at once: that each list reports exactly
  // once, and that the move is complete by then.
  std::vector<int> shownCounts;
  std::vector<int> builtCounts;
  auto shownSubscription = shown.OnChange([&] { shownCounts.push_back(shown.Count()); });
  auto builtSubscription = built.OnChange([&] { builtCounts.push_back(built.Count()); });

  shown.TakeFrom(built);
  EXPECT_EQ(shown.Text(), Joined(kOddLines));
  EXPECT_EQ(built.Count(), 0);
  EXPECT_EQ(built.TextLength(), 0u);
  // The old line of the receiving list is gone, which counts as a removal even though new lines
  // took its place.
  EXPECT_NE(shown.Generation(), shownGeneration);
  EXPECT_EQ(shownCounts, std::vector<int>{static_cast<int>(kOddLines.size())});
  EXPECT_EQ(builtCounts, std::vector<int>{0});

  // The emptied list can be filled again, and doing so must not reach the lines it gave away.
  built.Add("reusable");
  EXPECT_EQ(built.Text(), "reusable\r\n");
  EXPECT_EQ(shown.Text(), Joined(kOddLines));
}

TEST(TStringsTest, IndexOutsideTheLinesThrows) {
  vcl::TStrings strings;
  strings.Add("only");
  // With one line only index 0 is valid; 1 is the nearest miss above it and -1 the nearest below.
  for (const int index : {-1, 1, 1000})
    EXPECT_THROW(strings.Strings(index), std::out_of_range) << index;
}

// Records how often the handler ran and how many lines it saw each time.
struct ChangeLog {
  // The handler holds `this`, so a ChangeLog must stay where it was built; a copy or move would
  // leave the handler writing to the old object.
  explicit ChangeLog(vcl::TStrings& strings)
      : subscription(strings.OnChange([this, &strings] { counts.push_back(strings.Count()); })) {}
  // Declared before the subscription so that it exists before the handler can run and is destroyed
  // only after the handler has been released.
  std::vector<int> counts;
  vcl::TStrings::Subscription subscription;
};

TEST(TStringsTest, EveryChangeOutsideAnUpdateIsReported) {
  vcl::TStrings strings;
  ChangeLog log(strings);
  strings.Add("a");
  strings.Add("b");
  strings.Clear();
  EXPECT_EQ(log.counts, (std::vector<int>{1, 2, 0}));
}

TEST(TStringsTest, ChangesInNestedUpdatesAreReportedOnceAtTheOutermostEnd) {
  vcl::TStrings strings;
  ChangeLog log(strings);
  strings.BeginUpdate();
  strings.Add("a");
  strings.BeginUpdate();
  strings.Add("b");
  // Closes only the inner bracket, so it reports nothing; the line added after it still falls
  // under the outer one.
  strings.EndUpdate();
  strings.Add("c");
  EXPECT_TRUE(log.counts.empty());
  strings.EndUpdate();
  EXPECT_EQ(log.counts, std::vector<int>{3});
}

TEST(TStringsTest, NothingIsReportedWhenNothingChanged) {
  vcl::TStrings strings;
  ChangeLog log(strings);
  strings.BeginUpdate();
  strings.EndUpdate();
  strings.Clear();      // already empty
  strings.EndUpdate();  // without a matching BeginUpdate
  EXPECT_TRUE(log.counts.empty());
}

// The generation lets a reader tell appended lines from removed ones: while it stays the same,
// line numbers remembered earlier still refer to the same text.
TEST(TStringsTest, OnlyRemovingLinesStartsANewGeneration) {
  vcl::TStrings strings;
  const std::uint64_t first = strings.Generation();
  strings.Add("a");
  EXPECT_EQ(strings.Generation(), first);
  strings.Clear();
  const std::uint64_t second = strings.Generation();
  EXPECT_NE(second, first);
  strings.Clear();  // nothing to remove
  EXPECT_EQ(strings.Generation(), second);
}

TEST(TStringsTest, SubscriptionsEndWithTheirHandleAndMayOutliveTheList) {
  auto strings = std::make_unique<vcl::TStrings>();
  int first = 0;
  int second = 0;
  auto keep = strings->OnChange([&] { ++first; });
  {
    // This handle goes out of scope at the closing brace, which ends its subscription; the second
    // counter therefore stops at 1 while the first reaches 2.
    auto dropped = strings->OnChange([&] { ++second; });
    strings->Add("both");
  }
  strings->Add("first only");
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);
  strings.reset();
  keep = vcl::TStrings::Subscription();  // releasing after the list is gone is harmless
}

class TStringsFileTest : public ::testing::Test {
 protected:
  // A new fixture is built for each test, and the checks on Entries() rely on its folder holding
  // nothing but what that test wrote.
  testing_support::ScratchDir dir_;
};

TEST_F(TStringsFileTest, SavesEveryLineWithCrLfAndTheBytesAsTheyStand) {
  vcl::TStrings strings;
  AddAll(strings, kOddLines);
  const fs::path target = dir_ / "listing.txt";
  strings.SaveToFile(target.string());
  EXPECT_EQ(ReadAll(target), Joined(kOddLines));
}

TEST_F(TStringsFileTest, SavesAListingWithItsBlankFourthLineAndNoByteOrderMark) {
  vcl::TStrings strings;
  AddAll(strings, {"BMP File Name = /p/a.bmp", "BMP File Size = 2 x 1", "BGR Type = BGR_332", "",
                   "0xFF, 0x03, "});
  const fs::path target = dir_ / "listing.txt";
  strings.SaveToFile(target.string());
  // The blank line appears as two CR LF pairs in a row. Comparing from the first byte on also
  // rules out a byte order mark.
  EXPECT_EQ(ReadAll(target),
            "BMP File Name = /p/a.bmp\r\nBMP File Size = 2 x 1\r\nBGR Type = BGR_332\r\n\r\n"
            "0xFF, 0x03, \r\n");
}

TEST_F(TStringsFileTest, AnEmptyListSavesAnEmptyFile) {
  const fs::path target = dir_ / "empty.txt";
  // Saving has to create the file even though there is nothing to write into it.
  vcl::TStrings().SaveToFile(target.string());
  ASSERT_TRUE(fs::exists(target));
  EXPECT_EQ(fs::file_size(target), 0u);
}

TEST_F(TStringsFileTest, ReplacesAnExistingFileCompletely) {
  const fs::path target = dir_ / "listing.txt";
  // Far longer than the five new bytes, so any old content left behind would show.
  WriteAll(target, std::string(10000, 'o'));
  vcl::TStrings strings;
  strings.Add("new");
  strings.SaveToFile(target.string());
  EXPECT_EQ(ReadAll(target), "new\r\n");
  // No temporary or backup file may remain beside the target.
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"listing.txt"});
}

// The message must name the path exactly as the caller gave it. FAIL returns rather than throws,
// so the handler below does not swallow it, and an exception of another type leaves the helper and
// fails the test.
void ExpectCreateError(const vcl::TStrings& strings, const std::string& path) {
  try {
    strings.SaveToFile(path);
    FAIL() << "saving to " << path << " reported success";
  } catch (const vcl::EFCreateError& error) {
    EXPECT_EQ(error.Message(), "Cannot create file " + path);
  }
}

TEST_F(TStringsFileTest, AFileCannotBeCreatedUnderSomethingThatIsNoFolder) {
  const fs::path notAFolder = dir_ / "plain.txt";
  WriteAll(notAFolder, "keep me");
  vcl::TStrings strings;
  strings.Add("0xFF, ");
  // A plain file stands where the path needs a folder, so creation has to fail and leave that file
  // as it was.
  ExpectCreateError(strings, (notAFolder / "listing.txt").string());
  EXPECT_EQ(ReadAll(notAFolder), "keep me");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"plain.txt"});
}

TEST_F(TStringsFileTest, AReadOnlyFileIsRefusedWhoeverSaves) {
  const fs::path target = dir_ / "listing.txt";
  WriteAll(target, "old\r\n");
  // Root can open a file for writing despite missing write permission, so a failed open is not
  // enough to refuse it; the save has to respect the permission bits for every user.
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  vcl::TStrings strings;
  strings.Add("new");
  ExpectCreateError(strings, target.string());
  EXPECT_EQ(ReadAll(target), "old\r\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"listing.txt"});
}

TEST_F(TStringsFileTest, AFullDeviceGivesAStreamWriteError) {
  // This Linux device opens normally but fails each write for lack of space, which gives a write
  // error rather than a create error.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full is not available here";
  vcl::TStrings strings;
  strings.Add(std::string(1 << 16, '0'));
  try {
    strings.SaveToFile("/dev/full");
    FAIL() << "writing to a full device reported success";
  } catch (const vcl::EWriteError& error) {
    EXPECT_EQ(error.Message(), "Stream write error");
  }
}

}  // namespace
}  // namespace vcl_test
