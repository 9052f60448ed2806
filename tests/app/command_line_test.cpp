/*
 * Checks how arguments become a request, a list of files and an error text, and how the message
 * for a window that cannot be shown is worded. The first part is a table of LineCase rows run
 * through one parameterized test; the second loops over its own table of display and platform
 * pairs.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app_test {
namespace {

using Request = app::CommandLine::Request;

// One command line, without the program's name, and the whole result expected of it. The name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct LineCase {
  const char* name;
  std::vector<std::string> arguments;
  Request request;
  std::vector<std::string> files;
  std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LineCase; without it a failing case would be shown as raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class CommandLine : public ::testing::TestWithParam<LineCase> {};

// All three results are compared in every case, so a help request must also leave the files and
// the error empty.
TEST_P(CommandLine, AsksForWhatItsArgumentsSay) {
  const LineCase& c = GetParam();
  const app::CommandLine line = app::ReadCommandLine(c.arguments);
  EXPECT_EQ(line.request, c.request);
  EXPECT_EQ(line.files, c.files);
  EXPECT_EQ(line.error, c.error);
}

// A std::string rather than a literal, since two literals cannot be joined with +.
const std::string kUnknown = "; bmpconverter --help lists the options";

// With several wrong options the first is the one reported: "sky.bmp -x --frobnicate" names only
// -x, and still keeps sky.bmp among the files.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        LineCase{"Nothing", {}, Request::Window, {}, ""},
        LineCase{"OneFile", {"sky.bmp"}, Request::Window, {"sky.bmp"}, ""},
        LineCase{"SeveralFiles", {"a.bmp", "b.bmp"}, Request::Window, {"a.bmp", "b.bmp"}, ""},
        LineCase{"Help", {"--help"}, Request::Help, {}, ""},
        LineCase{"ShortHelp", {"-h"}, Request::Help, {}, ""},
        LineCase{"Version", {"--version"}, Request::Version, {}, ""},
        // Help and the version win over files and over wrong options.
        LineCase{"HelpAfterAFile", {"sky.bmp", "--help"}, Request::Help, {}, ""},
        LineCase{"HelpAfterAWrongOption", {"-x", "--help"}, Request::Help, {}, ""},
        LineCase{"VersionBeforeHelp", {"--version", "--help"}, Request::Version, {}, ""},
        // Qt's options and their values are no files, one dash or two.
        LineCase{"QtOptionsWithValues",
                 {"-platform", "offscreen", "--style", "fusion", "-display", ":1", "sky.bmp"},
                 Request::Window,
                 {"sky.bmp"},
                 ""},
        LineCase{
            "QtValueThatLooksLikeAnOption", {"-stylesheet", "--help"}, Request::Window, {}, ""},
        LineCase{"QtFlags", {"-reverse", "--nograb", "sky.bmp"}, Request::Window, {"sky.bmp"}, ""},
        LineCase{"QtOptionWithItsValue",
                 {"-qmljsdebugger=port:1234", "-style=fusion"},
                 Request::Window,
                 {},
                 ""},
        // After "--" everything is a file; "-" alone is a file's name.
        LineCase{"FilesAfterTheEnd", {"--", "--help", "-x"}, Request::Window, {"--help", "-x"}, ""},
        LineCase{"Dash", {"-"}, Request::Window, {"-"}, ""},
        LineCase{"UnknownOption",
                 {"sky.bmp", "-x", "--frobnicate"},
                 Request::UsageError,
                 {"sky.bmp"},
                 "unknown option -x" + kUnknown},
        LineCase{"UnknownLongOption",
                 {"--verbose"},
                 Request::UsageError,
                 {},
                 "unknown option --verbose" + kUnknown},
        LineCase{"HelpWithAValue",
                 {"--help=all"},
                 Request::UsageError,
                 {},
                 "unknown option --help=all" + kUnknown}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(NoDisplayLine, NamesWhatIsMissingInOneLine) {
  struct Case {
    const char* display;
    const char* platform;
    const char* line;
  };
  // A null and an empty display count alike as not set. What follows the colon in "xcb:nograb"
  // does not change the message, while wayland is named instead of the display, even with :5
  // given.
  const Case cases[] = {
      {nullptr, "", "no display to show the window on (DISPLAY is not set)"},
      {"", "", "no display to show the window on (DISPLAY is not set)"},
      {":5", "", "cannot connect to display :5"},
      {":5", "xcb", "cannot connect to display :5"},
      {nullptr, "xcb:nograb", "no display to show the window on (DISPLAY is not set)"},
      {":5", "wayland", "cannot show the window on the platform wayland"},
  };
  // The rows hold just the middle of the message; the program's name and the hint at bmp2hex are
  // added here. A null display is printed as (unset) to tell it from an empty one.
  for (const Case& c : cases) {
    EXPECT_EQ(app::NoDisplayLine(c.display, c.platform),
              std::string("bmpconverter: ") + c.line + "; bmp2hex converts without one")
        << (c.display != nullptr ? c.display : "(unset)") << " " << c.platform;
  }
}

}  // namespace
}  // namespace app_test
