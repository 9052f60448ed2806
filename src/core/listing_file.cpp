#include "core/listing_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

namespace core {
namespace {

namespace fs = std::filesystem;

// Large enough that a row line of a wide picture goes out in few writes.
constexpr std::size_t kStreamBufferSize = std::size_t{1} << 20;
constexpr int kTemporaryNameAttempts = 100;

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// The file that writing to `target` must end up in: a symbolic link is
// followed so that the link survives and its target gets the listing.
fs::path ResolveTarget(const fs::path& target) {
  std::error_code ignored;
  if (fs::is_symlink(fs::symlink_status(target, ignored))) {
    const fs::path resolved = fs::weakly_canonical(target, ignored);
    if (!resolved.empty()) return resolved;
  }
  return target;
}

bool IsReplaceable(const fs::path& target) {
  std::error_code error;
  const fs::file_status status = fs::status(target, error);
  return !fs::exists(status) || fs::is_regular_file(status);
}

struct OpenedFile {
  std::FILE* stream = nullptr;
  fs::path path;
};

// Creates a new, uniquely named file beside `target`; "x" refuses to open a
// file that already exists, so a name can never be shared with another writer.
OpenedFile CreateTemporaryBeside(const fs::path& target) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  int lastError = 0;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    fs::path candidate = target;
    candidate += ".tmp-" + std::to_string(random() % 1000000000u);
    if (std::FILE* stream = std::fopen(candidate.c_str(), "wbx")) return {stream, candidate};
    lastError = errno;
    if (lastError != EEXIST) break;
  }
  throw ListingFileError(ListingFileError::Stage::Create, target, ErrnoText(lastError));
}

}  // namespace

ListingFileError::ListingFileError(Stage stage, std::filesystem::path path,
                                   const std::string& reason)
    : std::runtime_error((stage == Stage::Create ? "cannot create " : "cannot write ") +
                         path.string() + ": " + reason),
      stage_(stage),
      path_(std::move(path)) {}

CrlfLineWriter::CrlfLineWriter(std::FILE* stream, std::filesystem::path nameForErrors)
    : stream_(stream), name_(std::move(nameForErrors)) {}

void CrlfLineWriter::WriteLine(std::string_view line) {
  errno = 0;
  if (std::fwrite(line.data(), 1, line.size(), stream_) != line.size() ||
      std::fwrite("\r\n", 1, 2, stream_) != 2) {
    Fail();
  }
}

void CrlfLineWriter::Flush() {
  errno = 0;
  if (std::fflush(stream_) != 0) Fail();
}

void CrlfLineWriter::Fail() const {
  const int error = errno;
  throw ListingFileError(ListingFileError::Stage::Write, name_,
                         error != 0 ? ErrnoText(error) : "write failed");
}

AtomicListingFile::AtomicListingFile(std::filesystem::path target)
    : target_(ResolveTarget(target)), writer_(nullptr, target) {
  OpenedFile opened;
  if (IsReplaceable(target_)) {
    opened = CreateTemporaryBeside(target_);
    temporary_ = opened.path;
    std::error_code ignored;
    const fs::file_status existing = fs::status(target_, ignored);
    if (fs::exists(existing)) fs::permissions(temporary_, existing.permissions(), ignored);
  } else {
    opened.stream = std::fopen(target_.c_str(), "wb");
    if (opened.stream == nullptr) {
      throw ListingFileError(ListingFileError::Stage::Create, target, ErrnoText(errno));
    }
  }
  stream_.reset(opened.stream);
  buffer_ = std::make_unique<char[]>(kStreamBufferSize);
  std::setvbuf(stream_.get(), buffer_.get(), _IOFBF, kStreamBufferSize);
  writer_ = CrlfLineWriter(stream_.get(), std::move(target));
}

AtomicListingFile::~AtomicListingFile() {
  if (committed_) return;
  stream_.reset();
  if (!temporary_.empty()) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
  }
}

void AtomicListingFile::Commit() {
  writer_.Flush();
  std::FILE* stream = stream_.release();
  if (std::fclose(stream) != 0) {
    const int error = errno;
    throw ListingFileError(ListingFileError::Stage::Write, target_, ErrnoText(error));
  }
  if (!temporary_.empty()) {
    std::error_code error;
    fs::rename(temporary_, target_, error);
    if (error) {
      throw ListingFileError(ListingFileError::Stage::Write, target_, error.message());
    }
  }
  committed_ = true;
}

}  // namespace core
