#include "cli/output.h"

#include <unistd.h>

namespace cli {

Output::Output(const std::filesystem::path& destination, std::optional<std::uint64_t> size) {
  if (destination.empty()) {
    console_.emplace(STDOUT_FILENO, "standard output");
  } else {
    file_.emplace(destination, size);
  }
}

void Output::Write(std::string_view bytes) {
  if (file_) {
    file_->Write(bytes);
  } else {
    console_->Write(bytes);
  }
}

void Output::WriteLine(std::string_view line) {
  if (file_) {
    file_->WriteLine(line);
  } else {
    console_->WriteLine(line);
  }
}

void Output::Commit() {
  if (file_) {
    file_->Commit();
  } else {
    console_->Flush();
  }
}

}  // namespace cli
