#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

// What the window program's command line asks for.
struct CommandLine {
  enum class Request { Window, Help, Version, UsageError };
  Request request = Request::Window;
  // The files named, in their order; the window opens the first.
  std::vector<std::string> files;
  // For a usage error: what is wrong, fit to follow "bmpconverter: ".
  std::string error;
};

// Reads the arguments that follow the program's name. --help (-h) and
// --version win over anything else on the line; "--" ends the options, and
// "-" alone is a file's name. Qt's own options (-platform NAME, -style NAME,
// -reverse, ...) are passed over with their values, so that the line can be
// read both before Qt takes them out and after; any other option is a usage
// error.
CommandLine ReadCommandLine(const std::vector<std::string>& arguments);

// The text of --help and of --version.
std::string UsageText();
std::string VersionText(std::string_view version);

// What is said, as one line, when the window cannot be shown for want of a
// display; `display` is DISPLAY's value (null when it is not set),
// `platform` the Qt platform asked for (QT_QPA_PLATFORM, empty for Qt's
// choice).
std::string NoDisplayLine(const char* display, std::string_view platform);

}  // namespace app
