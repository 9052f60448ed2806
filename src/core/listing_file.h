#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/large_buffer.h"

namespace core {

// Why writing a listing failed, and whether it failed at creating or at
// writing the file; the message says it in words a person can act on.
class ListingFileError : public std::runtime_error {
 public:
  enum class Stage { Create, Write };

  ListingFileError(Stage stage, std::filesystem::path path, const std::string& reason);

  Stage stage() const { return stage_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  Stage stage_;
  std::filesystem::path path_;
};

// Writes lines to an open stdio stream, each followed by CR LF, the bytes as
// they stand (no byte-order mark, no conversion).
//
// Lines are gathered into large chunks, and a full chunk is written by a
// background task while the caller goes on producing the next one, so the
// system's copying of a big listing overlaps with building it. Only that task
// touches the stream until Flush returns.
class CrlfLineWriter {
 public:
  CrlfLineWriter(std::FILE* stream, std::filesystem::path nameForErrors);
  ~CrlfLineWriter();

  CrlfLineWriter(const CrlfLineWriter&) = delete;
  CrlfLineWriter& operator=(const CrlfLineWriter&) = delete;

  void WriteLine(std::string_view line);
  // Writes `bytes` as they are, with no line end: for output that is not a
  // listing (a C source, raw bytes, a picture file).
  void Write(std::string_view bytes);
  // Writes out everything given so far and waits until the stream has it.
  void Flush();
  // Waits for a write under way and drops the lines not yet written.
  void Abandon() noexcept;

 private:
  // Hands the gathered chunk to the background task, once the chunk before
  // it is written.
  void HandOff();
  void AwaitPending();

  std::FILE* stream_;
  std::filesystem::path name_;
  HugePageBlock chunk_;  // lines gathered for the next write
  std::size_t chunkUsed_ = 0;
  HugePageBlock inFlight_;    // the chunk the background task is writing
  std::future<int> pending_;  // the errno of the chunk being written, 0 on success
};

// A listing file that appears at its path complete or not at all. The lines go
// to a temporary file beside the target, and Commit renames it into place, so
// an earlier file at the path is replaced only by a finished listing. Without
// Commit (a write error, an exception) the temporary file is removed and the
// earlier file stays as it was. A path that names something other than a
// regular file (a device, a pipe) cannot be replaced and is written directly.
class AtomicListingFile {
 public:
  explicit AtomicListingFile(std::filesystem::path target);
  ~AtomicListingFile();

  AtomicListingFile(const AtomicListingFile&) = delete;
  AtomicListingFile& operator=(const AtomicListingFile&) = delete;

  void WriteLine(std::string_view line) { writer_.WriteLine(line); }
  void Write(std::string_view bytes) { writer_.Write(bytes); }
  void Commit();

 private:
  struct FileCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
  };

  struct Opened;
  AtomicListingFile(std::filesystem::path target, Opened opened);

  std::filesystem::path target_;
  std::filesystem::path temporary_;  // empty when writing the target directly
  std::unique_ptr<std::FILE, FileCloser> stream_;
  CrlfLineWriter writer_;
  bool committed_ = false;
};

}  // namespace core
