#include "core/listing_file.h"

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

namespace core {
namespace {

namespace fs = std::filesystem;

// A chunk is one huge page: few system calls carry a whole listing, and the
// two chunks cost two page faults.
constexpr std::size_t kChunkSize = HugePageBlock::kSize;
constexpr int kTemporaryNameAttempts = 100;

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// The errno of a failed write, 0 when every byte went out.
int WriteAll(std::FILE* stream, const std::uint8_t* bytes, std::size_t size) {
  errno = 0;
  if (std::fwrite(bytes, 1, size, stream) == size) return 0;
  return errno != 0 ? errno : EIO;
}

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

}  // namespace

struct AtomicListingFile::Opened {
  std::FILE* stream = nullptr;
  fs::path target;     // where the listing ends up, links followed
  fs::path temporary;  // empty when the target itself was opened
};

namespace {

// Creates a new, uniquely named file beside `target`; "x" refuses to open a
// file that already exists, so a name can never be shared with another writer.
// It takes the permissions of the file it is to replace.
std::pair<std::FILE*, fs::path> CreateTemporaryBeside(const fs::path& target) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  int lastError = 0;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    fs::path candidate = target;
    candidate += ".tmp-" + std::to_string(random() % 1000000000u);
    if (std::FILE* stream = std::fopen(candidate.c_str(), "wbx")) {
      std::error_code ignored;
      const fs::file_status existing = fs::status(target, ignored);
      if (fs::exists(existing)) fs::permissions(candidate, existing.permissions(), ignored);
      return {stream, candidate};
    }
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

CrlfLineWriter::~CrlfLineWriter() { Abandon(); }

void CrlfLineWriter::Abandon() noexcept {
  if (pending_.valid()) pending_.wait();
  pending_ = {};
  chunkUsed_ = 0;
}

void CrlfLineWriter::WriteLine(std::string_view line) {
  if (chunkUsed_ + line.size() + 2 <= kChunkSize) {
    // The common case in one copy: the line and its end together.
    if (!line.empty()) std::memcpy(chunk_.data() + chunkUsed_, line.data(), line.size());
    chunk_.data()[chunkUsed_ + line.size()] = '\r';
    chunk_.data()[chunkUsed_ + line.size() + 1] = '\n';
    chunkUsed_ += line.size() + 2;
    return;
  }
  Write(line);
  Write("\r\n");
}

void CrlfLineWriter::Write(std::string_view bytes) {
  if (chunkUsed_ + bytes.size() > kChunkSize) {
    HandOff();
    if (bytes.size() > kChunkSize) {
      // Bytes longer than a chunk go out on their own rather than being
      // copied into a chunk of their size.
      AwaitPending();
      const int error =
          WriteAll(stream_, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      if (error != 0)
        throw ListingFileError(ListingFileError::Stage::Write, name_, ErrnoText(error));
      return;
    }
  }
  // An empty view may carry no address at all, which memcpy must not see.
  if (!bytes.empty()) std::memcpy(chunk_.data() + chunkUsed_, bytes.data(), bytes.size());
  chunkUsed_ += bytes.size();
}

void CrlfLineWriter::HandOff() {
  if (chunkUsed_ == 0) return;
  AwaitPending();
  std::swap(chunk_, inFlight_);
  pending_ = std::async(std::launch::async, WriteAll, stream_, inFlight_.data(), chunkUsed_);
  chunkUsed_ = 0;
}

void CrlfLineWriter::AwaitPending() {
  if (!pending_.valid()) return;
  const int error = pending_.get();
  if (error != 0) throw ListingFileError(ListingFileError::Stage::Write, name_, ErrnoText(error));
}

void CrlfLineWriter::Flush() {
  HandOff();
  AwaitPending();
  errno = 0;
  if (std::fflush(stream_) != 0) {
    throw ListingFileError(ListingFileError::Stage::Write, name_,
                           errno != 0 ? ErrnoText(errno) : "write failed");
  }
}

AtomicListingFile::AtomicListingFile(std::filesystem::path target)
    : AtomicListingFile(target, [&target] {
        const fs::path resolved = ResolveTarget(target);
        if (IsReplaceable(resolved)) {
          auto [stream, temporary] = CreateTemporaryBeside(resolved);
          return Opened{stream, resolved, temporary};
        }
        std::FILE* stream = std::fopen(resolved.c_str(), "wb");
        if (stream == nullptr) {
          throw ListingFileError(ListingFileError::Stage::Create, target, ErrnoText(errno));
        }
        return Opened{stream, resolved, {}};
      }()) {}

AtomicListingFile::AtomicListingFile(std::filesystem::path target, Opened opened)
    : target_(std::move(opened.target)),
      temporary_(std::move(opened.temporary)),
      stream_(opened.stream),
      writer_(opened.stream, std::move(target)) {
  // Chunks arrive whole; a stream buffer would only copy them once more.
  std::setvbuf(stream_.get(), nullptr, _IONBF, 0);
}

AtomicListingFile::~AtomicListingFile() {
  if (committed_) return;
  writer_.Abandon();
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
