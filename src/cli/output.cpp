#include "cli/output.h"

#include <cstdio>

namespace cli {

Output::Output(const std::filesystem::path& destination) {
  if (destination.empty()) {
    console_.emplace(stdout, "standard output");
  } else {
    file_.emplace(destination);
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
