#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace window_test {

// Keeps a test of code that must never wait on a named pipe from hanging
// when it does. While it lives, a thread watches: once `patience` has passed,
// it opens the pipe for writing and closes it again, over and over, which
// releases a reader waiting in open() for a writer or in read() for bytes
// (the reader then sees an empty file). SteppedIn() then tells the test that
// the code under test waited.
class PipeWatchdog {
 public:
  explicit PipeWatchdog(std::filesystem::path pipe,
                        std::chrono::milliseconds patience = std::chrono::seconds(10))
      : pipe_(std::move(pipe)), thread_([this, patience] { Watch(patience); }) {}

  ~PipeWatchdog() {
    {
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  PipeWatchdog(const PipeWatchdog&) = delete;
  PipeWatchdog& operator=(const PipeWatchdog&) = delete;

  bool SteppedIn() const {
    const std::lock_guard lock(mutex_);
    return steppedIn_;
  }

 private:
  void Watch(std::chrono::milliseconds patience) {
    std::unique_lock lock(mutex_);
    if (wake_.wait_for(lock, patience, [this] { return done_; })) return;
    steppedIn_ = true;
    while (!done_) {
      lock.unlock();
      // Without a reader this fails at once (ENXIO) rather than waiting.
      const int writer = ::open(pipe_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (writer >= 0) ::close(writer);
      lock.lock();
      wake_.wait_for(lock, std::chrono::milliseconds(50), [this] { return done_; });
    }
  }

  const std::filesystem::path pipe_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  bool steppedIn_ = false;
  std::thread thread_;  // last: it starts once everything above is ready
};

}  // namespace window_test
