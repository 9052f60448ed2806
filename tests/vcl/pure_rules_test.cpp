#include <gtest/gtest.h>

#include <QKeySequence>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "vcl/controls/align_layout.h"
#include "vcl/controls/image.h"
#include "vcl/controls/splitter.h"
#include "vcl/forms/application.h"
#include "vcl/forms/file_dialogs.h"
#include "vcl/forms/screen_fit.h"
#include "vcl/graphics/picture.h"
#include "vcl/menus/access_keys.h"
#include "vcl/menus/shortcuts.h"

namespace vcl_test {
namespace {

using vcl::TAlign;

TEST(AccessKeys, FollowTheFirstFreeLetterOrDigitRule) {
  struct Case {
    std::vector<std::string> captions;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {{"File", "Image", "Help"}, {"&File", "&Image", "&Help"}},
      {{"Open...", "Save as...", "E&xit"}, {"&Open...", "&Save as...", "E&xit"}},
      // Marked keys are taken before the automatic ones, wherever they stand.
      {{"Extra", "E&xit"}, {"&Extra", "E&xit"}},
      {{"Next", "E&xit", "Exact"}, {"&Next", "E&xit", "&Exact"}},
      {{"8 bit Color 233", "8 bit Color 323", "8 bit Color 332"},
       {"&8 bit Color 233", "8 &bit Color 323", "8 b&it Color 332"}},
      // Case does not matter; spaces, dots and other signs are skipped.
      {{"abc", "ABC", "a.b-c"}, {"&abc", "A&BC", "a.b-&c"}},
      // "&&" is a plain ampersand, not a key.
      {{"Save && Quit", "Sort"}, {"&Save && Quit", "S&ort"}},
      // Nothing left to take: the caption stays as it is.
      {{"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}},
      {{"", "--", "Go"}, {"", "--", "&Go"}},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::WithAccessKeys(c.captions), c.shown);
}

TEST(ShortCuts, StandForTheirKeysWithTheirModifiers) {
  struct Case {
    vcl::TShortCut shortCut;
    const char* keys;  // in Qt's portable text; null: refused
  };
  const Case cases[] = {
      {0, ""},
      {vcl::scCtrl | 'O', "Ctrl+O"},
      {vcl::scCtrl | 'S', "Ctrl+S"},
      {vcl::scCtrl | 'Q', "Ctrl+Q"},
      {'A', "A"},
      {'Z', "Z"},
      {vcl::scShift | vcl::scCtrl | vcl::scAlt | '0', "Ctrl+Alt+Shift+0"},
      {vcl::scAlt | '9', "Alt+9"},
      {0x70, "F1"},
      {vcl::scShift | 0x7B, "Shift+F12"},
      // Keys and modifier bits outside the table.
      {'a', nullptr},
      {'@', nullptr},
      {'[', nullptr},
      {0x7C, nullptr},
      {vcl::scCtrl, nullptr},
      {0x1000 | 'A', nullptr},
      {0x10000 | 'A', nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<QKeySequence> keys = vcl::KeySequenceOf(c.shortCut);
    if (c.keys == nullptr) {
      EXPECT_FALSE(keys.has_value()) << c.shortCut;
    } else {
      ASSERT_TRUE(keys.has_value()) << c.shortCut;
      EXPECT_EQ(keys->toString(QKeySequence::PortableText).toStdString(), c.keys) << c.shortCut;
    }
  }
}

TEST(ScreenFit, LeavesAFittingWindowAndShrinksAndMovesOneThatIsNot) {
  struct Case {
    const char* name;
    QRect bounds;
    QRect area;
    QRect fitted;
  };
  const Case cases[] = {
      {"FitsAsLaidOut", {192, 107, 952, 874}, {0, 0, 1280, 1024}, {192, 107, 952, 874}},
      {"FillsTheAreaExactly", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
      {"TooLowMovesUp", {192, 107, 952, 874}, {0, 0, 1280, 900}, {192, 26, 952, 874}},
      {"TooHighShrinksToTheArea", {192, 107, 952, 874}, {0, 0, 1280, 800}, {192, 0, 952, 800}},
      {"TooWideShrinks", {192, 107, 952, 874}, {0, 0, 800, 1024}, {0, 107, 800, 874}},
      {"PanelsAboveAndLeft", {192, 107, 952, 874}, {64, 32, 1216, 736}, {192, 32, 952, 736}},
      {"LeftOfTheArea", {-50, 107, 952, 874}, {0, 0, 1280, 1024}, {0, 107, 952, 874}},
      {"PastTheRightEdge", {700, 107, 952, 874}, {0, 0, 1280, 1024}, {328, 107, 952, 874}},
      {"HalfTheScaledScreen", {192, 107, 952, 874}, {0, 0, 640, 512}, {0, 0, 640, 512}},
      {"SecondScreen", {192, 107, 952, 874}, {1280, 0, 1024, 768}, {1280, 0, 952, 768}},
      {"NoAreaKnown", {192, 107, 952, 874}, {}, {192, 107, 952, 874}},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::FitIntoArea(c.bounds, c.area), c.fitted) << c.name;
}

TEST(AlignLayout, StacksEdgesInOrderAndGivesTheRestToTheClient) {
  const QRect area(1, 1, 100, 80);
  const std::vector<vcl::AlignRequest> requests{
      {TAlign::alClient, QSize(5, 5)}, {TAlign::alTop, QSize(9, 10)},
      {TAlign::alBottom, QSize(9, 7)}, {TAlign::alLeft, QSize(20, 9)},
      {TAlign::alTop, QSize(9, 3)},    {TAlign::alRight, QSize(15, 9)},
      {TAlign::alLeft, QSize(3, 9)},   {TAlign::alNone, QSize(4, 4)},
  };
  const std::vector<QRect> placed = vcl::ArrangeAligned(area, requests);
  ASSERT_EQ(placed.size(), requests.size());
  EXPECT_EQ(placed[1], QRect(1, 1, 100, 10));   // first top
  EXPECT_EQ(placed[4], QRect(1, 11, 100, 3));   // second top, below the first
  EXPECT_EQ(placed[2], QRect(1, 74, 100, 7));   // bottom
  EXPECT_EQ(placed[3], QRect(1, 14, 20, 60));   // first left, between top and bottom
  EXPECT_EQ(placed[6], QRect(21, 14, 3, 60));   // second left
  EXPECT_EQ(placed[5], QRect(86, 14, 15, 60));  // right
  EXPECT_EQ(placed[0], QRect(24, 14, 62, 60));  // client: what is left
  EXPECT_TRUE(placed[7].isNull());
}

TEST(AlignLayout, ClientShrinksToNothingWhenTheEdgesTakeEverything) {
  const std::vector<QRect> placed =
      vcl::ArrangeAligned(QRect(0, 0, 50, 20), {{TAlign::alTop, QSize(1, 15)},
                                                {TAlign::alBottom, QSize(1, 15)},
                                                {TAlign::alClient, QSize(1, 1)}});
  EXPECT_EQ(placed[0], QRect(0, 0, 50, 15));
  EXPECT_EQ(placed[1], QRect(0, 5, 50, 15));
  EXPECT_EQ(placed[2].height(), 0);
}

TEST(FitPicture, ScalesKeepsProportionTruncatesAndCentres) {
  struct Case {
    QSize picture;
    QSize view;
    vcl::PictureFit fit;
    QRect expected;
  };
  const vcl::PictureFit all{true, true, true};
  const Case cases[] = {
      {QSize(100, 50), QSize(464, 386), all, QRect(0, 77, 464, 232)},      // scaled up, wide
      {QSize(50, 100), QSize(464, 386), all, QRect(135, 0, 193, 386)},     // scaled up, tall
      {QSize(3, 7), QSize(10, 10), all, QRect(3, 0, 4, 10)},               // 4.28 truncated to 4
      {QSize(4000, 1000), QSize(464, 386), all, QRect(0, 135, 464, 116)},  // scaled down
      {QSize(464, 386), QSize(464, 386), all, QRect(0, 0, 464, 386)},
      {QSize(100, 50), QSize(464, 386), {false, true, true}, QRect(182, 168, 100, 50)},
      {QSize(1000, 50), QSize(464, 386), {false, true, false}, QRect(0, 0, 464, 23)},
      {QSize(100, 50), QSize(464, 386), {true, false, false}, QRect(0, 0, 464, 386)},
      {QSize(100, 50), QSize(464, 386), {false, false, false}, QRect(0, 0, 100, 50)},
      {QSize(100, 50), QSize(0, 386), all, QRect(0, 193, 0, 0)},
      {QSize(0, 0), QSize(464, 386), all, QRect()},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::FitPicture(c.picture, c.view, c.fit), c.expected)
        << c.picture.width() << "x" << c.picture.height() << " in " << c.view.width() << "x"
        << c.view.height();
  }
}

TEST(SplitPaneSize, KeepsTheMinimumOnBothSidesAndSnapsShut) {
  struct Case {
    int pane, other, delta, expected;
  };
  const Case cases[] = {
      {100, 200, 50, 150},                         // plain resize
      {100, 200, -50, 50},  {100, 200, 170, 270},  // the other side keeps exactly 30
      {100, 200, 400, 270},                        // and no less
      {100, 200, -69, 31},                         // 31 stays
      {100, 200, -70, 0},                          // 30 or less snaps shut
      {100, 200, -99, 0},   {100, 200, -500, 0},
      {0, 300, 20, 0},                         // a shut pane opens only past the minimum
      {0, 300, 31, 31},     {100, 10, 0, 80},  // the other side is already below the minimum
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::SplitPaneSize(c.pane, c.other, c.delta, 30), c.expected)
        << c.pane << " " << c.other << " " << c.delta;
  }
}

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

TEST(ApplicationTitle, OfThisTestProgram) {
  EXPECT_EQ(vcl::Application->Title(), "vcl_layer_test");
}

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

TEST(FileExtension, IsTheTextAfterTheLastDotOfTheFileName) {
  const std::pair<const char*, const char*> cases[] = {
      {"/tmp/a.bmp", "bmp"}, {"/tmp/a.b.ICO", "ICO"}, {"/tmp/a", ""},   {"/tmp/dir.d/a", ""},
      {"/tmp/a.", ""},       {"/tmp/.bmp", "bmp"},    {"a.wmf", "wmf"},
  };
  for (const auto& [path, extension] : cases)
    EXPECT_EQ(vcl::FileExtension(path), extension) << path;
}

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
