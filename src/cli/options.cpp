#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <string_view>

#include "core/bgr_layout.h"

namespace cli {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) ==
           std::toupper(static_cast<unsigned char>(y));
  });
}

// What an option that takes a value does with it.
using ValueOption = std::function<void(Options&, const std::string&)>;

void SetLayout(Options& options, const std::string& value) {
  const std::optional<std::uint8_t> code = ParseLayout(value);
  if (!code) throw UsageError("unknown layout '" + value + "' (use 233, 323 or 332)");
  options.layoutCode = *code;
}

const std::map<std::string_view, ValueOption>& ValueOptions() {
  static const std::map<std::string_view, ValueOption> options = [] {
    const ValueOption layout = SetLayout;
    const ValueOption output = [](Options& o, const std::string& v) { o.output = v; };
    const ValueOption outputDir = [](Options& o, const std::string& v) { o.outputDir = v; };
    const ValueOption name = [](Options& o, const std::string& v) { o.headerName = v; };
    return std::map<std::string_view, ValueOption>{
        {"-l", layout},    {"--layout", layout},        {"-o", output},  {"--output", output},
        {"-d", outputDir}, {"--output-dir", outputDir}, {"--name", name}};
  }();
  return options;
}

const std::map<std::string_view, Options::Action>& FlagOptions() {
  static const std::map<std::string_view, Options::Action> flags{
      {"-h", Options::Action::ShowHelp},
      {"--help", Options::Action::ShowHelp},
      {"--version", Options::Action::ShowVersion}};
  return flags;
}

void CheckCombination(const Options& options) {
  if (options.inputs.empty()) throw UsageError("no input file given");
  if (std::ranges::any_of(options.inputs, [](const std::string& input) { return input.empty(); })) {
    throw UsageError("an input file name is empty");
  }
  if (options.output && options.outputDir) {
    throw UsageError("--output and --output-dir cannot be used together");
  }
  if (!options.outputDir && options.inputs.size() > 1) {
    throw UsageError("several inputs need --output-dir DIR");
  }
  if (options.headerName && options.inputs.size() > 1) {
    throw UsageError("--name can only be given for a single input");
  }
}

}  // namespace

std::optional<std::uint8_t> ParseLayout(const std::string& text) {
  for (const core::BgrLayout& layout : core::kBgrLayouts) {
    const std::string_view digits = layout.name.substr(layout.name.find('_') + 1);
    if (EqualsIgnoringCase(text, layout.name) || text == digits ||
        text == std::to_string(layout.code)) {
      return layout.code;
    }
  }
  return std::nullopt;
}

Options ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      options.inputs.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (const auto flag = FlagOptions().find(argument); flag != FlagOptions().end()) {
      options.action = flag->second;
      return options;
    }

    // A value comes as "--name=value", "-lvalue" or as the next argument.
    std::string name = argument;
    std::optional<std::string> value;
    if (argument.starts_with("--")) {
      if (const std::size_t equals = argument.find('='); equals != std::string::npos) {
        name = argument.substr(0, equals);
        value = argument.substr(equals + 1);
      }
    } else if (argument.size() > 2) {
      name = argument.substr(0, 2);
      value = argument.substr(2);
    }
    const auto option = ValueOptions().find(name);
    if (option == ValueOptions().end()) throw UsageError("unknown option '" + argument + "'");
    if (!value) {
      if (i + 1 == arguments.size()) throw UsageError("option '" + name + "' needs a value");
      value = arguments[++i];
    }
    option->second(options, *value);
  }
  CheckCombination(options);
  return options;
}

std::string HelpText() {
  return R"(Usage: bmp2hex [-l|--layout 233|323|332] [-o|--output FILE] [--name TEXT] INPUT
       bmp2hex [-l|--layout 233|323|332] -d|--output-dir DIR INPUT...

Turns BMP pictures into hex listings of 8-bit colour values: one "0xNN, " per
pixel, row by row under a four-line header, every line ending in CR LF.

  -l, --layout L       bits kept of blue, green and red: 233, 323 or 332
                       (also BGR_233, BGR_323, BGR_332 or 1, 2, 3); default 332
  -o, --output FILE    write the listing to FILE (standard output if - or none)
  -d, --output-dir DIR write each INPUT to DIR/<name without extension>.txt
      --name TEXT      print TEXT in the header instead of the input's path
  -h, --help           show this help
      --version        show the version

A file is written in full or not at all: an existing file is replaced only by
a complete listing. Exit status: 0 all converted, 1 some input failed,
2 the command line is wrong.
)";
}

}  // namespace cli
