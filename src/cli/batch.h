#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace cli {

// What one task of a batch has to say, and whether it failed.
struct TaskReport {
  bool failed = false;
  std::string message;  // empty when there is nothing to say
  std::string note;     // said before the message; empty for none
};

// Runs task(0) to task(count - 1), up to `jobs` of them at a time on threads
// of their own, and hands every report to `report` on the calling thread in
// the tasks' order, each as soon as it and all before it are done, so that
// what is said reads the same at any number of jobs. `tick` is called on the
// calling thread with the number of tasks done whenever that changes and
// every tenth of a second meanwhile. A batch of one task runs it on the
// calling thread, which saves starting a thread. Tasks must not throw.
void RunBatch(std::size_t count, unsigned jobs, const std::function<TaskReport(std::size_t)>& task,
              const std::function<void(std::size_t, const TaskReport&)>& report,
              const std::function<void(std::size_t)>& tick);

}  // namespace cli
