#include "cli/batch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

void RunBatch(std::size_t count, unsigned jobs, const std::function<TaskReport(std::size_t)>& task,
              const std::function<void(std::size_t, const TaskReport&)>& report,
              const std::function<void(std::size_t)>& tick) {
  if (count == 1) {
    report(0, task(0));
    return;
  }
  std::vector<TaskReport> reports(count);
  std::vector<bool> finished(count, false);
  std::size_t finishedCount = 0;
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<std::size_t> nextTask{0};

  const auto work = [&] {
    for (std::size_t i = nextTask++; i < count; i = nextTask++) {
      TaskReport result = task(i);
      const std::lock_guard lock(mutex);
      reports[i] = std::move(result);
      finished[i] = true;
      ++finishedCount;
      changed.notify_one();
    }
  };
  std::vector<std::jthread> workers;
  const std::size_t threads = std::clamp<std::size_t>(jobs, 1, std::max<std::size_t>(count, 1));
  for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(work);

  std::unique_lock lock(mutex);
  for (std::size_t next = 0; next < count;) {
    if (finished[next]) {
      TaskReport done = std::move(reports[next]);
      lock.unlock();
      report(next, done);
      lock.lock();
      ++next;
      continue;
    }
    changed.wait_for(lock, std::chrono::milliseconds(100));
    const std::size_t done = finishedCount;
    lock.unlock();
    tick(done);
    lock.lock();
  }
}

}  // namespace cli
