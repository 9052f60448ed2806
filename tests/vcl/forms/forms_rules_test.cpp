/*
 * Checks the text rules behind the application and its file dialogs as plain functions: the title
 * made from the program's path, the full stop added to error messages, and the filters and
 * extensions handed to Qt.
 */
#include <gtest/gtest.h>

#include <QStringList>
#include <utility>

#include "vcl/forms/application.h"
#include "vcl/forms/file_dialogs.h"

namespace vcl_test {
namespace {

// The folder goes first, so dots in it do not count. "MyTool.v2" is then cut to "MyTool" and
// becomes "Mytool"; a name that starts with a dot leaves nothing.
TEST(ApplicationTitle, IsTheExecutableNameCutAtTheFirstDotInLowerCaseAfterItsFirstLetter) {
  const std::pair<const char*, const char*> cases[] = {
      {"bmpconverter", "bmpconverter"},
      {"/usr/local/bin/bmpconverter", "bmpconverter"},
      {"xTOOL", "xtool"},
      {"MyTool.v2", "Mytool"},
      {"/opt/BMPConverter.exe", "Bmpconverter"},
      {"./my.tool.v2", "my"},
      {"/dir.with.dots/Tool", "Tool"},
      {"x", "x"},
      {"X", "X"},
      {".hidden", ""},
  };
  for (const auto& [path, title] : cases)
    EXPECT_EQ(vcl::TitleFromExecutablePath(path), title) << path;
}

// Depends on the name of the test executable; renaming it breaks this test and the captions
// expected in the dialog tests.
TEST(ApplicationTitle, OfThisTestProgram) {
  EXPECT_EQ(vcl::Application->Title(), "vcl_layer_test");
}

// The comparison is by unsigned byte value: '?' is 63 and '.' is 46, so "Why?" gains a stop, while
// ')' at 41 does not. A signed comparison would put the byte A9 below the dot.
TEST(ErrorMessage, GetsAFullStopWhenItsLastCharacterSortsAboveTheDot) {
  const std::pair<const char*, const char*> cases[] = {
      {"Cannot open file /tmp/a.bmp", "Cannot open file /tmp/a.bmp."},
      {"Stream read error", "Stream read error."},
      {"Done.", "Done."},
      {"Really!", "Really!"},  // '!' sorts below '.'
      {"(see above)", "(see above)"},
      {"a-", "a-"},
      {"path/", "path/."},  // '/' sorts above '.'
      {"Why?", "Why?."},
      {"size 9", "size 9."},
      {"caf\xC3\xA9", "caf\xC3\xA9."},  // bytes above 127 sort above '.'
      {"", ""},
  };
  for (const auto& [message, shown] : cases)
    EXPECT_EQ(vcl::WithFullStop(message), shown) << message;
}

// The text is read in pairs of description and pattern. Patterns are added in brackets unless the
// description already shows them, semicolons become spaces, and a description without a pattern is
// dropped.
TEST(FileDialogSettings, FilterBecomesQtNameFilters) {
  EXPECT_EQ(vcl::NameFilters("BMP File (*.bmp)|*.bmp"), QStringList{"BMP File (*.bmp)"});
  EXPECT_EQ(vcl::NameFilters("Pictures|*.bmp;*.ico|All|*"),
            (QStringList{"Pictures (*.bmp *.ico)", "All (*)"}));
  EXPECT_EQ(vcl::NameFilters(""), QStringList{});
  EXPECT_EQ(vcl::NameFilters("Lonely description"), QStringList{});
}

TEST(FileDialogSettings, DefaultExtensionLosesDotAndWildcards) {
  EXPECT_EQ(vcl::DefaultSuffix("*.bmp"), "bmp");
  EXPECT_EQ(vcl::DefaultSuffix(".txt"), "txt");
  EXPECT_EQ(vcl::DefaultSuffix("hex"), "hex");
  EXPECT_EQ(vcl::DefaultSuffix(""), "");
}

}  // namespace
}  // namespace vcl_test
