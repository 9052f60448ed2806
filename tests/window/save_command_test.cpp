#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QThreadPool>
#include <chrono>
#include <csignal>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "command_fixture.h"
#include "support/accounts.h"
#include "support/output_cases.h"
#include "support/resource_limit.h"
#include "support/size_limit_stop.h"

namespace window_test {
namespace {

using testing_support::PatternPicture;
using testing_support::ReadAll;

TEST_F(Commands, SavedFileHoldsTheListingWithEveryLineEndedByCrLf) {
  testing_support::BgrPicture picture{2, 1, {{255, 255, 255}, {0, 0, 255}}};
  const std::filesystem::path path = WritePicture("white red.bmp", picture);
  Open(path);
  Choose(*Form().N8bitColor3321);
  Save(Dir() / "listing.txt");
  EXPECT_EQ(ReadAll(Dir() / "listing.txt"), "BMP File Name = " + path.string() +
                                                "\r\nBMP File Size = 2 x 1\r\n"
                                                "BGR Type = BGR_332\r\n"
                                                "\r\n"
                                                "0xFF, 0x03, \r\n");
}

TEST_F(Commands, SavingTwiceToOnePathReplacesTheFileWithoutAQuestion) {
  const std::filesystem::path picture = WritePicture("picture.bmp", PatternPicture(17, 5));
  const std::filesystem::path listing = Dir() / "listing";
  Open(picture);
  Choose(*Form().N8bitColor3321);
  Save(listing);  // no extension is added
  EXPECT_EQ(ReadAll(listing), Bmp2hexListing(picture, "332"));

  Choose(*Form().N8bitColor1);
  Save(listing);  // Choose fails the test if a question was asked
  const std::string saved = ReadAll(listing);
  EXPECT_EQ(saved, Bmp2hexListing(picture, "233"));
  EXPECT_TRUE(saved.ends_with(", \r\n"));
  EXPECT_EQ(Dir().Entries(), (std::vector<std::string>{"listing", "picture.bmp"}));
  EXPECT_EQ(Form().Memo1->Text(), saved) << "saving changed the listing";
}

TEST_F(Commands, CancelledSaveWritesNothing) {
  Open(WritePicture("picture.bmp", PatternPicture(3, 3)));
  Choose(*Form().N8bitColor3321);
  SeenDialog dialog;
  Choose(*Form().Saveas1, {testing_support::FileDialogReply(dialog, Reply::Cancel)});
  EXPECT_TRUE(dialog.save);
  EXPECT_EQ(dialog.title, "Save As");
  EXPECT_EQ(Dir().Entries(), std::vector<std::string>{"picture.bmp"});
}

TEST_F(Commands, SaveWithAnEmptyTextViewSaysSoAndOpensNoDialog) {
  // From the menu the entry is disabled: choosing it does nothing.
  Choose(*Form().Saveas1);
  // The handler itself, were it reached, refuses before the dialog.
  SeenBox box;
  const ModalAnswer answer(testing_support::PressOnBox(box));
  Form().Act_SaveHexExecute(Form().Act_SaveHex);
  EXPECT_EQ(answer.Given(), 1u);
  EXPECT_FALSE(answer.ClosedByForce()) << "a dialog followed the box";
  ExpectPlainBox(box, "No converted data found.");
  EXPECT_TRUE(Dir().Entries().empty());
}

// Lets files of this process grow to `bytes` at most, so writing past that
// fails, with EFBIG rather than a signal, whoever runs the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes)
      : limit_(RLIMIT_FSIZE, bytes), oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {}
  ~FileSizeLimit() { std::signal(SIGXFSZ, oldHandler_); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  testing_support::ResourceLimit limit_;
  void (*oldHandler_)(int);
};

enum class Failure { FolderIsAFile, WriteFails };

struct SaveFailureCase {
  const char* name;
  Failure failure;
  const char* message;  // "%s" is the path
};

void PrintTo(const SaveFailureCase& c, std::ostream* out) { *out << c.name; }

class SaveFailure : public Commands, public ::testing::WithParamInterface<SaveFailureCase> {};

// A save that fails leaves nothing behind, an earlier file as it was, and the
// default handler's box.
TEST_P(SaveFailure, LeavesNoFileBehindAndTheOldOneIntact) {
  const SaveFailureCase& c = GetParam();
  Open(WritePicture("picture.bmp", PatternPicture(300, 20)));
  Choose(*Form().N8bitColor3321);
  const std::string listing = Form().Memo1->Text();
  ASSERT_GT(listing.size(), 10000u);

  const std::string old = "an earlier listing\r\n";
  std::filesystem::path target;
  if (c.failure == Failure::FolderIsAFile) {
    WriteFile("folder", old);
    target = Dir() / "folder" / "listing.txt";
  } else {
    target = WriteFile("listing.txt", old);
  }
  const std::vector<std::string> before = Dir().Entries();
  SeenBox box;
  std::optional<FileSizeLimit> limit;
  if (c.failure == Failure::WriteFails) limit.emplace(4096);
  Save(target, {testing_support::PressOnBox(box)});
  limit.reset();
  std::string expected = c.message;
  if (const auto at = expected.find("%s"); at != std::string::npos) {
    expected.replace(at, 2, target.string());
  }
  ExpectErrorBox(box, expected);
  EXPECT_EQ(Dir().Entries(), before) << "a file was left behind";
  EXPECT_EQ(ReadAll(c.failure == Failure::FolderIsAFile ? Dir() / "folder" : target), old);
  EXPECT_EQ(Form().Memo1->Text(), listing);

  // Once the way is clear the same listing saves.
  const std::filesystem::path clear = Dir() / "clear.txt";
  Save(clear);
  EXPECT_EQ(ReadAll(clear), listing);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailure,
                         ::testing::Values(SaveFailureCase{"FolderIsAFile", Failure::FolderIsAFile,
                                                           "Cannot create file %s."},
                                           SaveFailureCase{"WriteFails", Failure::WriteFails,
                                                           "Stream write error."}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

using testing_support::OutputCase;

class SaveTarget : public Commands, public ::testing::WithParamInterface<OutputCase> {};

// Saving over a file keeps what the file had (its place, links, owner, group
// and permissions) or refuses with the default handler's box.
TEST_P(SaveTarget, KeepsWhatTheFileHadOrRefusesIt) {
  const OutputCase& c = GetParam();
  if (const auto why = testing_support::WhyNotHere(c, Dir())) GTEST_SKIP() << *why;
  Open(WritePicture("picture.bmp", PatternPicture(40, 10)));
  Choose(*Form().N8bitColor3321);
  const std::string listing = Form().Memo1->Text();
  const testing_support::PreparedTarget target =
      testing_support::PrepareTarget(c, Dir(), "an earlier listing\r\n");
  SeenBox box;
  {
    const testing_support::ActingAs saver(testing_support::SaverOf(c));
    if (c.outcome == testing_support::Outcome::Written) {
      Save(target.saveTo);
    } else {
      Save(target.saveTo, {testing_support::PressOnBox(box)});
    }
  }
  if (c.outcome == testing_support::Outcome::Refused) {
    ExpectErrorBox(box, "Cannot create file " + target.saveTo.string() + ".");
  }
  testing_support::ExpectOutcome(c, target, listing);
  EXPECT_EQ(Form().Memo1->Text(), listing);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveTarget, ::testing::ValuesIn(testing_support::kOutputCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

using testing_support::Interruption;
using testing_support::SizeLimitStop;

// The threads of this process other than the calling one.
std::vector<std::string> OtherThreads() {
  std::vector<std::string> names;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    if (task.path().filename() == std::to_string(::gettid())) continue;
    // A thread that ends between the listing and the read has no name to give.
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name)) names.push_back(name);
  }
  return names;
}

// Ends Qt's idle worker threads, which a forked child would wait for in vain,
// and waits until they are gone (a thread outlives its QThread briefly).
// False if other threads are still there after ten seconds.
bool EndOtherThreads() {
  QThreadPool::globalInstance()->waitForDone();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!OtherThreads().empty()) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "other threads: " << ::testing::PrintToString(OtherThreads());
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

class InterruptedSave : public Commands, public ::testing::WithParamInterface<Interruption> {};

// The save runs in a child of this test process, which is stopped once a
// megabyte of the listing is written and then ended by the signal.
TEST_P(InterruptedSave, LeavesNoFileBehindAndTheOldOneIntact) {
  const Interruption& c = GetParam();
  constexpr rlim_t kWrittenWhenStopped = rlim_t{1} << 20;
  Open(WritePicture("picture.bmp", PatternPicture(1000, 400)));
  Choose(*Form().N8bitColor3321);
  ASSERT_GT(Form().Memo1->GetTextLen(), 2 * kWrittenWhenStopped);
  const std::string old = "an earlier listing\r\n";
  const std::filesystem::path target = WriteFile("listing.txt", old);
  const std::vector<std::string> before = Dir().Entries();

  ASSERT_TRUE(EndOtherThreads()) << "threads other than this one keep running";
  SizeLimitStop save(kWrittenWhenStopped, c.unnamedFiles, [&] { Save(target); });
  ASSERT_TRUE(save.Stopped()) << "the save ended before it was stopped";
  const bool named = c.unnamedFiles == SizeLimitStop::UnnamedFiles::Refused;
  EXPECT_EQ(Dir().Entries().size(), before.size() + (named ? 1 : 0))
      << "the half-written file is not where it was expected";
  const int status = save.EndBy(c.signal);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "wait status " << status;
  EXPECT_EQ(Dir().Entries(), before) << "the interrupted save left a file behind";
  EXPECT_EQ(ReadAll(target), old);
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedSave,
                         ::testing::ValuesIn(testing_support::kInterruptions),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace window_test

namespace window_test {
namespace {

// How Save as... is pointed at a file, seen from the picture last converted.
struct OwnPictureCase {
  const char* name;
  enum class Target {
    SameName,
    SymbolicLink,     // a link to the picture
    HardLink,         // another name of the picture
    LinkedFolder,     // the picture's name through a link to its folder
    Copy,             // another file with the picture's bytes
    OpenedAfterward,  // a picture opened but not converted since
  } target;
  bool refused;
};

void PrintTo(const OwnPictureCase& c, std::ostream* out) { *out << c.name; }

class OwnPicture : public Commands, public ::testing::WithParamInterface<OwnPictureCase> {};

// The picture a listing was converted from is never written over, by any
// name of it; every other file is replaced without a question.
TEST_P(OwnPicture, IsRefusedWhateverNamesItAndOtherFilesAreReplaced) {
  using Target = OwnPictureCase::Target;
  const OwnPictureCase& c = GetParam();
  const std::filesystem::path picture = WritePicture("picture.bmp", PatternPicture(9, 5));
  const std::string bytes = ReadAll(picture);
  Open(picture);
  Choose(*Form().N8bitColor3321);
  const std::string listing = Form().Memo1->Text();
  std::filesystem::path target = picture;
  switch (c.target) {
    case Target::SameName: break;
    case Target::SymbolicLink:
      target = Dir() / "link.bmp";
      std::filesystem::create_symlink(picture, target);
      break;
    case Target::HardLink:
      target = Dir() / "other name.bmp";
      std::filesystem::create_hard_link(picture, target);
      break;
    case Target::LinkedFolder:
      std::filesystem::create_directory_symlink(Dir().path(), Dir() / "folder");
      target = Dir() / "folder" / "picture.bmp";
      break;
    case Target::Copy: target = WriteFile("copy.bmp", bytes); break;
    case Target::OpenedAfterward:
      target = WritePicture("opened.bmp", PatternPicture(3, 3));
      Open(target);
      break;
  }
  const std::vector<std::string> before = Dir().Entries();
  if (c.refused) {
    SeenBox box;
    Save(target, {testing_support::PressOnBox(box)});
    ExpectErrorBox(box, "Cannot create file " + target.string() +
                            ": it is the picture the listing was converted from, which is left "
                            "as it is.");
    EXPECT_EQ(Dir().Entries(), before) << "a file was left behind";
  } else {
    Save(target);
  }
  EXPECT_EQ(ReadAll(picture), bytes);
  EXPECT_EQ(ReadAll(target), c.refused ? bytes : listing);
  EXPECT_EQ(Form().Memo1->Text(), listing);
}

using Target = OwnPictureCase::Target;

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnPicture,
    ::testing::Values(OwnPictureCase{"SameName", Target::SameName, true},
                      OwnPictureCase{"SymbolicLink", Target::SymbolicLink, true},
                      OwnPictureCase{"HardLink", Target::HardLink, true},
                      OwnPictureCase{"LinkedFolder", Target::LinkedFolder, true},
                      OwnPictureCase{"Copy", Target::Copy, false},
                      OwnPictureCase{"OpenedAfterward", Target::OpenedAfterward, false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace window_test
