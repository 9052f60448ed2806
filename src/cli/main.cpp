#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "cli/batch.h"
#include "cli/collisions.h"
#include "cli/conversion.h"
#include "cli/input_files.h"
#include "cli/options.h"
#include "cli/output_folder.h"
#include "cli/progress_line.h"
#include "core/visible_text.h"

namespace {

constexpr int kAllConverted = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;

// Whether `path` is a terminal, asked of the device itself: only a
// character device can be one, and opening it without waiting and without
// making it the controlling terminal changes nothing.
bool NamesTerminal(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool terminal = ::isatty(fd) == 1;
  ::close(fd);
  return terminal;
}

std::string Failure(const std::string& input, const std::string& reason) {
  return "bmp2hex: " + input + ": " + reason;
}

// Prints one message line on standard error. Names in it (inputs, outputs,
// --name) may hold control characters: they are shown as escapes, so that an
// escape sequence in a file name never reaches the terminal.
void Say(const std::string& message) {
  std::fprintf(stderr, "%s\n", core::VisibleText(message).c_str());
}

std::string Converted(const cli::Conversion& conversion, const cli::PictureSize& size) {
  std::string line = conversion.input.string() + " -> " +
                     (conversion.destination.empty() ? std::string("standard output")
                                                     : conversion.destination.string());
  if (!conversion.preview.empty()) line += ", preview " + conversion.preview.string();
  return line + ", " + std::to_string(size.width) + " x " + std::to_string(size.height);
}

// Said once for a picture whose transparency was packed as opaque.
std::string TransparencyNote(const std::string& input) {
  return "bmp2hex: " + input +
         ": note: transparent pixels were packed as opaque; give --background RRGGBB to lay "
         "them over a colour";
}

int Convert(const cli::Options& options) {
  if (options.outputDir) {
    if (const auto why = cli::MakeOutputFolder(*options.outputDir)) {
      Say(Failure(*options.outputDir, *why));
      return kSomeFailed;
    }
  }
  const std::vector<cli::Conversion> plan = cli::PlanConversions(options);
  const cli::Recipe recipe = cli::RecipeOf(options);
  const std::vector<std::string> refusals = cli::Collisions(plan, cli::InputFiles(options.inputs));
  const bool verbose = options.verbosity == cli::Verbosity::Verbose;

  const unsigned jobs =
      options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  const bool showProgress = options.verbosity == cli::Verbosity::Normal && plan.size() > 1 &&
                            ::isatty(STDERR_FILENO) == 1;
  cli::ProgressLine progress(showProgress ? stderr : nullptr, plan.size(),
                             cli::ProgressLine::Clock::now());

  int status = kAllConverted;
  cli::RunBatch(
      plan.size(), jobs,
      [&](std::size_t i) -> cli::TaskReport {
        if (!refusals[i].empty()) return {true, Failure(plan[i].input.string(), refusals[i]), {}};
        const cli::Conversion& conversion = plan[i];
        try {
          const cli::PictureSize size = cli::RunConversion(conversion, recipe);
          return {false, verbose ? Converted(conversion, size) : std::string(),
                  size.droppedTransparency ? TransparencyNote(conversion.input.string())
                                           : std::string()};
        } catch (const std::exception& error) {
          return {true, Failure(conversion.input.string(), error.what()), {}};
        }
      },
      [&](std::size_t, const cli::TaskReport& report) {
        if (report.failed) status = kSomeFailed;
        if (report.message.empty() && report.note.empty()) return;
        progress.Clear();
        if (!report.note.empty()) Say(report.note);
        if (!report.message.empty()) Say(report.message);
      },
      [&](std::size_t done) { progress.Update(done, cli::ProgressLine::Clock::now()); });
  progress.Clear();
  return status;
}

// Prints text asked for on standard output (help, version): kAllConverted, or
// kSomeFailed with the reason when it cannot be written.
int Show(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return kAllConverted;
  Say(std::string("bmp2hex: cannot write standard output: ") + std::strerror(errno));
  return kSomeFailed;
}

}  // namespace

int main(int argc, char** argv) {
  // A file past the limit on file sizes (ulimit -f) would end the program
  // by this signal without a word; ignored, the write fails with EFBIG and
  // the file is named in the message.
  std::signal(SIGXFSZ, SIG_IGN);
  try {
    const cli::Options options = cli::ParseOptions(
        std::vector<std::string>(argv + 1, argv + argc),
        {::isatty(STDIN_FILENO) == 1, ::isatty(STDOUT_FILENO) == 1, NamesTerminal});
    switch (options.action) {
      case cli::Options::Action::ShowHelp: return Show(cli::HelpText());
      case cli::Options::Action::ShowVersion: return Show(cli::VersionText(BMPCONV_VERSION));
      case cli::Options::Action::Convert: return Convert(options);
    }
  } catch (const cli::UsageError& error) {
    Say(std::string("bmp2hex: ") + error.what());
    std::fputs("Try 'bmp2hex --help' for more information.\n", stderr);
    return kUsageError;
  } catch (const std::exception& error) {
    // Out of memory, or no thread to be had: the run as a whole fails.
    Say(std::string("bmp2hex: ") + error.what());
    return kSomeFailed;
  }
  return kUsageError;
}
