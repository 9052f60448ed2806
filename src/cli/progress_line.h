#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>

namespace cli {

// A line on a terminal that tells how far a batch has come. It appears only
// once the batch has run for a second, so a quick batch stays silent, and it
// is cleared before anything else is written to the terminal.
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // A null `terminal` shows nothing.
  ProgressLine(std::FILE* terminal, std::size_t total, Clock::time_point start);

  void Update(std::size_t done, Clock::time_point now);
  // Removes the line, if one is shown.
  void Clear();

 private:
  std::FILE* terminal_;
  std::size_t total_;
  Clock::time_point start_;
  std::size_t shownLength_ = 0;
  std::size_t shownDone_ = 0;
};

}  // namespace cli
