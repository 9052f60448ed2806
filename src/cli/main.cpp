#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "cli/batch.h"
#include "cli/conversion.h"
#include "cli/input_files.h"
#include "cli/options.h"
#include "cli/progress_line.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAllConverted = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;

std::string Failure(const std::string& input, const std::string& reason) {
  return "bmp2hex: " + input + ": " + reason;
}

// An output that is one of the inputs, under whatever name, would destroy it;
// and with --output-dir, two inputs of the same name would write the same
// files. Such outputs are refused (each later one of a pair) rather than
// written. The refusals, by input, empty for the inputs that may go ahead.
std::vector<std::string> Collisions(const std::vector<cli::Conversion>& plan,
                                    const cli::InputFiles& inputs) {
  std::vector<std::string> refusals(plan.size());
  std::map<fs::path, std::string> writtenFrom;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const std::string input = plan[i].input.string();
    for (const fs::path& file : {plan[i].destination, plan[i].preview}) {
      if (file.empty() || !refusals[i].empty()) continue;
      if (const auto overwritten = inputs.Find(file)) {
        refusals[i] = Failure(input, "the output " + file.string() + " is the input " +
                                         *overwritten + "; it is left as it is");
        continue;
      }
      const auto [earlier, isNew] = writtenFrom.emplace(file.lexically_normal(), input);
      if (!isNew && earlier->second != input) {
        refusals[i] = Failure(input, "its output would replace " + file.string() +
                                         ", the output of " + earlier->second);
      }
    }
  }
  return refusals;
}

std::string Converted(const cli::Conversion& conversion, const cli::PictureSize& size) {
  std::string line = conversion.input.string() + " -> " +
                     (conversion.destination.empty() ? std::string("standard output")
                                                     : conversion.destination.string());
  if (!conversion.preview.empty()) line += ", preview " + conversion.preview.string();
  return line + ", " + std::to_string(size.width) + " x " + std::to_string(size.height);
}

int Convert(const cli::Options& options) {
  if (options.outputDir) {
    std::error_code error;
    fs::create_directories(*options.outputDir, error);
    if (error) {
      std::fprintf(
          stderr, "%s\n",
          Failure(*options.outputDir, "cannot create the folder: " + error.message()).c_str());
      return kSomeFailed;
    }
  }
  const std::vector<cli::Conversion> plan = cli::PlanConversions(options);
  const cli::Recipe recipe = cli::RecipeOf(options);
  const std::vector<std::string> refusals = Collisions(plan, cli::InputFiles(options.inputs));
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
        if (!refusals[i].empty()) return {true, refusals[i]};
        const cli::Conversion& conversion = plan[i];
        try {
          const cli::PictureSize size = cli::RunConversion(conversion, recipe);
          return {false, verbose ? Converted(conversion, size) : std::string()};
        } catch (const std::exception& error) {
          return {true, Failure(conversion.input.string(), error.what())};
        }
      },
      [&](std::size_t, const cli::TaskReport& report) {
        if (report.failed) status = kSomeFailed;
        if (report.message.empty()) return;
        progress.Clear();
        std::fprintf(stderr, "%s\n", report.message.c_str());
      },
      [&](std::size_t done) { progress.Update(done, cli::ProgressLine::Clock::now()); });
  progress.Clear();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const cli::Options options = cli::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
      case cli::Options::Action::ShowHelp:
        std::fputs(cli::HelpText().c_str(), stdout);
        return kAllConverted;
      case cli::Options::Action::ShowVersion:
        std::fputs(cli::VersionText(BMPCONV_VERSION).c_str(), stdout);
        return kAllConverted;
      case cli::Options::Action::Convert: return Convert(options);
    }
  } catch (const cli::UsageError& error) {
    std::fprintf(stderr, "bmp2hex: %s\nTry 'bmp2hex --help' for more information.\n", error.what());
    return kUsageError;
  }
  return kUsageError;
}
