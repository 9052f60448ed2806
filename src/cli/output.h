#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "core/listing_file.h"

namespace cli {

// Where one output of a conversion goes: standard output for an empty
// destination, otherwise a file that the project's listing file replaces only
// with complete output. Without Commit, a file is left as it was.
class Output {
 public:
  explicit Output(const std::filesystem::path& destination);

  void Write(std::string_view bytes);
  // The line and CR LF.
  void WriteLine(std::string_view line);
  void Commit();

 private:
  std::optional<core::CrlfLineWriter> console_;
  std::optional<core::AtomicListingFile> file_;
};

}  // namespace cli
