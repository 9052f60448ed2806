#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "cli/conversion.h"
#include "cli/options.h"

namespace {

constexpr int kAllConverted = 0;
constexpr int kSomeFailed = 1;
constexpr int kUsageError = 2;

void ReportFailure(const std::string& input, const std::string& reason) {
  std::fprintf(stderr, "bmp2hex: %s: %s\n", input.c_str(), reason.c_str());
}

int Convert(const cli::Options& options) {
  int status = kAllConverted;
  // With --output-dir, two inputs of the same name would write the same file;
  // the second is refused rather than silently replacing the first.
  std::map<std::filesystem::path, std::string> writtenFrom;
  for (const cli::Conversion& conversion : cli::PlanConversions(options)) {
    const std::string input = conversion.input.string();
    if (options.outputDir) {
      const auto [earlier, isNew] =
          writtenFrom.emplace(conversion.destination.lexically_normal(), input);
      if (!isNew) {
        ReportFailure(input, "its listing would replace " + conversion.destination.string() +
                                 ", the listing of " + earlier->second);
        status = kSomeFailed;
        continue;
      }
    }
    try {
      cli::RunConversion(conversion, options.layoutCode);
    } catch (const std::exception& error) {
      ReportFailure(input, error.what());
      status = kSomeFailed;
    }
  }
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
        std::printf("bmp2hex %s\n", BMPCONV_VERSION);
        return kAllConverted;
      case cli::Options::Action::Convert: return Convert(options);
    }
  } catch (const cli::UsageError& error) {
    std::fprintf(stderr, "bmp2hex: %s\nTry 'bmp2hex --help' for more information.\n", error.what());
    return kUsageError;
  }
  return kUsageError;
}
