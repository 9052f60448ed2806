#pragma once

#include <filesystem>

namespace core {

// Removes a file by name if the program is ended by SIGINT, SIGTERM or SIGHUP
// while this lives, so that an interrupted run leaves no half-written
// temporary file behind. After removing the files the signal gets the handling
// it had before (normally: the program ends by it). A signal that was ignored
// stays ignored.
//
// Up to 16 names can be held at once, from any thread; a 17th throws
// std::runtime_error.
class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(const std::filesystem::path& name);
  ~RemovedOnSignal();

  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  int slot_;
};

}  // namespace core
