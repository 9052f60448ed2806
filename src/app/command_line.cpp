/*
 * Sorts the window program's arguments into file names, requests and errors, and builds the texts
 * shown when no window appears. ReadCommandLine walks the arguments once and uses the tables of Qt
 * option names to pass over what Qt handles itself. Nothing here prints or exits: the functions
 * return values and share only constant tables, so a line can be parsed again after Qt has
 * shortened it.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>

namespace app {

namespace {

// Qt's options that take the next argument as their value, by the name
// after their dash (Qt takes one dash or two).
constexpr std::array<std::string_view, 14> kQtOptionsWithValue{
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "qwindowicon",
    "qwindowtitle",    "session",
    "style",           "stylesheet",
    "display",         "name",
    "title",           "visual"};

// Qt's options that stand alone.
constexpr std::array<std::string_view, 6> kQtFlags{"reverse", "widgetcount", "nograb",
                                                   "dograb",  "sync",        "testability"};

// The option's name after its one or two dashes.
std::string_view OptionName(std::string_view argument) {
  // The argument must start with a dash; ReadCommandLine has dealt with "-" and "--" before it
  // calls this. The result is a view into the argument's characters, so it must not outlive them.
  argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
  return argument;
}

bool IsOneOf(std::string_view name, auto names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Qt's options that carry their value after "=" ("-qmljsdebugger=port:1234",
// "-style=fusion").
bool IsQtOptionWithItsValue(std::string_view name) {
  // "style=fusion" is cut at its first "=" and matched as "style". A flag given a value, such as
  // "reverse=1", is in neither list and ends up as an unknown option.
  const std::size_t equals = name.find('=');
  if (equals == std::string_view::npos) return false;
  const std::string_view option = name.substr(0, equals);
  return option == "qmljsdebugger" || IsOneOf(option, kQtOptionsWithValue);
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Tested first, so that after "--" even "--help" is a file name.
    if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
      line.files.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    // Returns a fresh result, dropping files and errors gathered so far. A "--help" that stands as
    // the value of a Qt option is skipped before it gets here.
    if (argument == "--help" || argument == "-h") return {CommandLine::Request::Help, {}, {}};
    if (argument == "--version") return {CommandLine::Request::Version, {}, {}};
    const std::string_view name = OptionName(argument);
    if (IsOneOf(name, kQtOptionsWithValue)) {
      // When the option is the last argument, the index passes the end and the loop stops without
      // an error.
      ++i;  // its value, whatever it looks like
      continue;
    }
    if (IsOneOf(name, kQtFlags) || IsQtOptionWithItsValue(name)) continue;
    // Only the first unknown option is reported, but the loop goes on because a later --help or
    // --version still wins.
    if (line.error.empty()) {
      line.error = "unknown option " + argument + "; bmpconverter --help lists the options";
    }
  }
  if (!line.error.empty()) line.request = CommandLine::Request::UsageError;
  return line;
}

std::string UsageText() {
  return R"(Usage: bmpconverter [OPTION]... [FILE]
Shows a picture in a window and turns it into a hex listing of 8-bit colours
for small displays: File, Open... shows a picture, Image, Convert Into lists
its bytes, File, Save as... writes them.

FILE opens as File, Open... opens a file; of several, the first.

  -h, --help     show this help and exit
      --version  show the version and exit

Qt's own options are understood as well (-platform NAME, -style NAME,
-reverse, ...). bmp2hex gives the same listing from the shell.
Exit status: 0 when the window is closed, 1 without a display to show it on,
2 when the command line is wrong.
)";
}

std::string VersionText(std::string_view version) {
  return "bmpconverter (Vemro-Bitmap Converter) " + std::string(version) +
         "\nLicense MIT: <https://opensource.org/licenses/MIT>.\n";
}

// The platform is judged before DISPLAY, which has no bearing on a platform other than X. The line
// comes back without a line break.
std::string NoDisplayLine(const char* display, std::string_view platform) {
  std::string line = "bmpconverter: ";
  // Qt's choice on this system is X, as is a platform named xcb:NAME.
  if (!platform.empty() && platform != "xcb" && !platform.starts_with("xcb:")) {
    line += "cannot show the window on the platform " + std::string(platform);
  } else if (display == nullptr || *display == '\0') {
    // An empty DISPLAY counts as unset; the null test must come first, before the pointer is read.
    line += "no display to show the window on (DISPLAY is not set)";
  } else {
    line += "cannot connect to display " + std::string(display);
  }
  return line + "; bmp2hex converts without one";
}

}  // namespace app
