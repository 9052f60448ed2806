#include "cli/progress_line.h"

#include <string>

namespace cli {

ProgressLine::ProgressLine(std::FILE* terminal, std::size_t total, Clock::time_point start)
    : terminal_(terminal), total_(total), start_(start) {}

void ProgressLine::Update(std::size_t done, Clock::time_point now) {
  if (terminal_ == nullptr || now - start_ < std::chrono::seconds(1)) return;
  if (shownLength_ > 0 && done == shownDone_) return;
  const std::string line =
      "bmp2hex: " + std::to_string(done) + " of " + std::to_string(total_) + " converted";
  // A carriage return goes back to the start of the line; spaces cover what
  // a longer earlier line left.
  std::fputc('\r', terminal_);
  std::fputs(line.c_str(), terminal_);
  if (line.size() < shownLength_) {
    std::fputs(std::string(shownLength_ - line.size(), ' ').c_str(), terminal_);
  }
  std::fflush(terminal_);
  shownLength_ = line.size();
  shownDone_ = done;
}

void ProgressLine::Clear() {
  if (shownLength_ == 0) return;
  std::fputc('\r', terminal_);
  std::fputs(std::string(shownLength_, ' ').c_str(), terminal_);
  std::fputc('\r', terminal_);
  std::fflush(terminal_);
  shownLength_ = 0;
}

}  // namespace cli
