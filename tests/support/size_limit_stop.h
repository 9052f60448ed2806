#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <csignal>
#include <functional>
#include <ostream>

namespace testing_support {

// For a child process: makes the system refuse it unnamed temporary files
// (O_TMPFILE), as file systems without them do, so that it has to name its
// temporary files. Returns false if that could not be set up.
bool RefuseUnnamedFiles();

// Runs `body` in a child process (which may exec a program) and stops it,
// under this process's tracing, at the moment one of its threads first tries
// to write past `limit` bytes into a file: in the middle of writing a larger
// file, at a point that does not depend on timing. The test then looks at what
// the child left so far and ends it with a signal of its choice.
//
// The child cannot outlive the test: it is killed when this object goes, or
// when the test process dies, or after a minute. A child forked from a process
// that runs other threads finds their locks and their work missing; a body
// that does more than exec should start from a process of one thread.
class SizeLimitStop {
 public:
  // `Refused`: see RefuseUnnamedFiles.
  enum class UnnamedFiles { Allowed, Refused };

  SizeLimitStop(rlim_t limit, UnnamedFiles unnamedFiles, const std::function<void()>& body);
  ~SizeLimitStop();
  SizeLimitStop(const SizeLimitStop&) = delete;
  SizeLimitStop& operator=(const SizeLimitStop&) = delete;

  // False when the child ended without reaching the limit.
  bool Stopped() const { return stoppedThread_ > 0; }

  // Ends the stopped child by `signal` and returns its wait status. SIGKILL
  // ends it at once; any other signal reaches the writing thread in place of
  // the size-limit signal, so the child's handlers run as they would for a
  // signal sent from outside.
  int EndBy(int signal);

 private:
  // Takes the child, stopped before its body, under tracing and follows it.
  void Attach();
  // Lets the child run, passing its own signals on, until a thread stops at
  // the size limit (when `stopAtLimit`) or the child has ended.
  void Follow(bool stopAtLimit);

  pid_t child_ = -1;
  pid_t stoppedThread_ = -1;
  bool ended_ = false;
  int endStatus_ = 0;
};

// Ways a write is cut short from outside: kill -9 where temporary files can
// be unnamed (nothing to clean up), and the signals a program is expected to
// clean up after where they must be named.
struct Interruption {
  const char* name;
  int signal;
  SizeLimitStop::UnnamedFiles unnamedFiles;
};

inline void PrintTo(const Interruption& c, std::ostream* out) { *out << c.name; }

inline constexpr Interruption kInterruptions[] = {
    {"KilledWithUnnamedTemporary", SIGKILL, SizeLimitStop::UnnamedFiles::Allowed},
    {"InterruptedWithNamedTemporary", SIGINT, SizeLimitStop::UnnamedFiles::Refused},
    {"TerminatedWithNamedTemporary", SIGTERM, SizeLimitStop::UnnamedFiles::Refused},
    {"HungUpWithNamedTemporary", SIGHUP, SizeLimitStop::UnnamedFiles::Refused},
};

}  // namespace testing_support
