/*
 * Tests the text form descriptions in two stages: parsing into a tree of objects, properties and
 * values, and building that tree into a live form with its fields, references and event handlers.
 * The broken inputs of both stages run as parameterised tests that compare the whole error
 * message, including the line number. The builder tests share one description and damage one spot
 * of it per case, so the line numbers they expect depend on the layout of that text.
 */
#include "vcl/description/form_description.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include "vcl/controls/label.h"
#include "vcl/controls/panel.h"
#include "vcl/forms/form.h"
#include "vcl/menus/menus.h"

namespace vcl_test {
namespace {

using vcl::DfmIdentifier;
using vcl::DfmItems;
using vcl::DfmSet;
using vcl::DfmValue;

// A value as the parser reads it from `Value = <text>`.
DfmValue ParseValue(const std::string& text) {
  // The text is spliced in as the only property of a minimal form, so it may span several lines.
  // If nothing was parsed, at(0) throws and the test fails instead of reading past the end.
  const vcl::DfmObject root =
      vcl::ParseFormDescription("object F: TF\n  Value = " + text + "\nend\n", "value.dfm");
  return root.properties.at(0).value;
}

// std::get throws when the value holds another alternative, so each line checks the type of the
// value as well as its content.
TEST(FormDescriptionParser, ReadsEveryKindOfValue) {
  EXPECT_EQ(std::get<std::int64_t>(ParseValue("-11")), -11);
  EXPECT_EQ(std::get<std::int64_t>(ParseValue("$FF")), 255);
  // A doubled quote inside a string stands for one quote.
  EXPECT_EQ(std::get<std::string>(ParseValue("'It''s'")), "It's");
  // Quoted parts and #codes that touch each other form one string.
  EXPECT_EQ(std::get<std::string>(ParseValue("'a'#13#10'b'")), "a\r\nb");
  // A plus sign joins strings, even across a line break.
  EXPECT_EQ(std::get<std::string>(ParseValue("'first ' +\n    'second'")), "first second");
  // A character code is a code point and is stored as UTF-8: 233 is U+00E9, which takes the two
  // bytes C3 A9.
  EXPECT_EQ(std::get<std::string>(ParseValue("#233")), "\xC3\xA9");
  EXPECT_EQ(std::get<std::string>(ParseValue("''")), "");
  // The parser keeps a name as it stands. Whether it is a known colour, enum value or component is
  // decided when the form is built.
  EXPECT_EQ(std::get<DfmIdentifier>(ParseValue("clBtnFace")).name, "clBtnFace");
  EXPECT_TRUE(std::get<DfmSet>(ParseValue("[]")).members.empty());
  EXPECT_EQ(std::get<DfmSet>(ParseValue("[akTop, akRight]")).members,
            (std::vector<std::string>{"akTop", "akRight"}));
  // The second item is empty on purpose: it has to stay in the list as an item without properties.
  const DfmItems items =
      std::get<DfmItems>(ParseValue("<\n item\n Width = 50\n end\n item\n end>"));
  ASSERT_EQ(items.items.size(), 2u);
  EXPECT_EQ(items.items[0].properties.at(0).name, "Width");
  EXPECT_TRUE(items.items[1].properties.empty());
}

// The last END is in capitals, so the keyword is matched without regard to case. Lines count from
// 1, with the opening object line as the first.
TEST(FormDescriptionParser, KeepsNestingNamesKindsAndLines) {
  const vcl::DfmObject root = vcl::ParseFormDescription(
      "object Form1: TForm1\n"
      "  Font.Height = -11\n"
      "  object Panel1: TPanel\n"
      "    object Label1: TLabel\n"
      "    end\n"
      "  end\n"
      "END\n",
      "nest.dfm");
  EXPECT_EQ(root.name, "Form1");
  EXPECT_EQ(root.kind, "TForm1");
  ASSERT_EQ(root.properties.size(), 1u);
  // A dotted name stays one property with the dot in it; the parser makes no nested object of it.
  EXPECT_EQ(root.properties[0].name, "Font.Height");
  EXPECT_EQ(root.properties[0].line, 2);
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].name, "Panel1");
  EXPECT_EQ(root.children[0].line, 3);
  ASSERT_EQ(root.children[0].children.size(), 1u);
  EXPECT_EQ(root.children[0].children[0].kind, "TLabel");
}

// One faulty description with the complete message it has to produce. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores.
struct SyntaxCase {
  const char* name;
  const char* text;
  const char* message;
};

class FormDescriptionSyntax : public ::testing::TestWithParam<SyntaxCase> {};

// FAIL is reached only when the parser accepts the text. An exception of another type is not
// caught here and fails the test as well.
TEST_P(FormDescriptionSyntax, IsRefusedWithTheLineAndTheReason) {
  try {
    vcl::ParseFormDescription(GetParam().text, "bad.dfm");
    FAIL() << "accepted";
  } catch (const vcl::EFormDescriptionError& error) {
    EXPECT_EQ(error.Message(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormDescriptionSyntax,
    ::testing::Values(
        SyntaxCase{"MissingEnd", "object F: TF\n  Left = 1\n",
                   "bad.dfm, line 3: expected a property, an object or 'end', found the end of "
                   "the text"},
        SyntaxCase{"UnterminatedString", "object F: TF\n  Caption = 'abc\nend\n",
                   "bad.dfm, line 2: unterminated string"},
        SyntaxCase{"MissingColon", "object F TF\nend\n",
                   "bad.dfm, line 1: expected ':', found 'TF'"},
        SyntaxCase{"MissingValue", "object F: TF\n  Left =\nend\n",
                   "bad.dfm, line 3: expected a value, found 'end'"},
        SyntaxCase{"Fraction", "object F: TF\n  Left = 1.5\nend\n",
                   "bad.dfm, line 2: only whole numbers are supported"},
        SyntaxCase{"TextAfterEnd", "object F: TF\nend\nobject G: TG\nend\n",
                   "bad.dfm, line 3: text after the end of the form"},
        SyntaxCase{"StrayCharacter", "object F: TF\n  Left = 1;\nend\n",
                   "bad.dfm, line 2: unexpected character ';'"},
        SyntaxCase{"BadCharacterCode", "object F: TF\n  Caption = #\nend\n",
                   "bad.dfm, line 2: bad character code in a string"},
        SyntaxCase{"NumberTooLong", "object F: TF\n  Left = 99999999999999999999\nend\n",
                   "bad.dfm, line 2: bad number"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A small form: a panel holding a label, and a menu with one entry.
constexpr const char* kTestForm = R"(object TestForm: TTestForm
  Caption = 'Test'
  Menu = Menu1
  object Panel1: TPanel
    Align = alTop
    Height = 40
    object Label1: TLabel
      Caption = 'It''s'#13#10'two lines'
    end
  end
  object Menu1: TMainMenu
    object Item1: TMenuItem
      Caption = 'Item'
      OnClick = Item1Click
    end
  end
end
)";

// The form class the test descriptions are built into.
struct TestForm {
  // Made without an owner, so this struct alone keeps the form alive.
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  // The builder fills these four through the bindings in Build. They are null until then, and this
  // struct never deletes what they point to.
  vcl::TPanel* Panel1 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TMainMenu* Menu1 = nullptr;
  vcl::TMenuItem* Item1 = nullptr;
  // Raised by the handler bound as Item1Click, which shows that the menu entry reaches it.
  int clicks = 0;

  // The bindings tie the names in the description to this object: the form class it must be for,
  // the pointer behind each component name and the function behind each handler name. The handler
  // captures this, so a TestForm must not be moved once it is built.
  void Build(const std::string& text) {
    vcl::FormBindings bindings{
        "TTestForm",
        {vcl::Field("Panel1", Panel1), vcl::Field("Label1", Label1), vcl::Field("Menu1", Menu1),
         vcl::Field("Item1", Item1)},
        {{"Item1Click", [this](vcl::TObject*) { ++clicks; }}},
    };
    vcl::BuildForm(*form, bindings, text, "test.dfm");
  }
};

// Changes the first occurrence only. A text that does not occur is reported as a failure and the
// input comes back unchanged; otherwise a case with a mistyped pattern would test the intact
// description.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(FormBuilder, BuildsComponentsFieldsReferencesAndHandlers) {
  TestForm test;
  test.Build(kTestForm);
  // Asserted, not expected: these pointers are dereferenced further down.
  ASSERT_NE(test.Panel1, nullptr);
  ASSERT_NE(test.Label1, nullptr);
  ASSERT_NE(test.Item1, nullptr);
  EXPECT_EQ(test.form->Name(), "TestForm");
  EXPECT_EQ(test.form->Caption(), "Test");
  EXPECT_EQ(test.form->Menu(), test.Menu1);
  EXPECT_EQ(test.Panel1->Parent(), test.form.get());
  EXPECT_EQ(test.Label1->Parent(), test.Panel1);
  EXPECT_EQ(test.Label1->Caption(), "It's\r\ntwo lines");
  EXPECT_EQ(test.Panel1->Height(), 40);
  EXPECT_EQ(test.Panel1->Align(), vcl::TAlign::alTop);
  ASSERT_EQ(test.Menu1->Items().size(), 1u);
  EXPECT_EQ(test.Menu1->Items()[0], test.Item1);
  // Triggers the entry's action directly, so the menu need not be opened on a screen.
  test.Item1->MenuAction()->trigger();
  EXPECT_EQ(test.clicks, 1);
}

// One change to the test form, from one text to another, and the message it must lead to.
struct BrokenCase {
  const char* name;
  const char* from;
  const char* to;
  const char* message;
};

class BrokenFormDescription : public ::testing::TestWithParam<BrokenCase> {};

// Each case builds into a fresh TestForm, so nothing a failed build left behind can reach the next
// one.
TEST_P(BrokenFormDescription, StopsWithAMessageNamingTheFault) {
  const BrokenCase& broken = GetParam();
  TestForm test;
  try {
    test.Build(Replaced(kTestForm, broken.from, broken.to));
    FAIL() << "accepted";
  } catch (const vcl::EFormDescriptionError& error) {
    EXPECT_EQ(error.Message(), broken.message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFormDescription,
    ::testing::Values(
        BrokenCase{"UnknownKind", "Label1: TLabel", "Label1: TLable",
                   "test.dfm, line 7: unknown component kind TLable of Label1"},
        BrokenCase{"UnknownProperty", "Height = 40", "Hieght = 40",
                   "test.dfm, line 6: Panel1.Hieght: unknown property"},
        BrokenCase{"UnknownHandler", "OnClick = Item1Click", "OnClick = Item1Clik",
                   "test.dfm, line 14: Item1.OnClick: unknown handler Item1Clik"},
        BrokenCase{"UnknownComponent", "Menu = Menu1", "Menu = Menu9",
                   "test.dfm, line 3: TestForm.Menu: unknown component Menu9"},
        BrokenCase{"ReferenceOfAnotherKind", "Menu = Menu1", "Menu = Panel1",
                   "test.dfm, line 3: TestForm.Menu: Panel1 (TPanel) is not a TMainMenu"},
        BrokenCase{"ComponentWithoutField", "  object Menu1: TMainMenu",
                   "  object Panel9: TPanel\n  end\n  object Menu1: TMainMenu",
                   "test.dfm, line 11: Panel9 has no field in TTestForm"},
        BrokenCase{"FieldWithoutComponent", "object Label1: TLabel", "object Label2: TLabel",
                   "test.dfm, line 1: TTestForm.Label1 names no component of the description"},
        BrokenCase{"FieldOfAnotherKind", "Label1: TLabel", "Label1: TPanel",
                   "test.dfm, line 7: TTestForm.Label1 cannot hold Label1 (TPanel)"},
        BrokenCase{"DuplicateName", "object Label1: TLabel", "object Panel1: TLabel",
                   "test.dfm, line 7: a second component named Panel1"},
        BrokenCase{"ChildThatDoesNotFit", "Label1: TLabel", "Label1: TMenuItem",
                   "test.dfm, line 7: Panel1 (TPanel) cannot hold Label1 (TMenuItem)"},
        BrokenCase{"OtherFormClass", "TestForm: TTestForm", "TestForm: TOtherForm",
                   "test.dfm, line 1: the description is of TOtherForm, not of TTestForm"},
        BrokenCase{"StringForNumber", "Height = 40", "Height = '40'",
                   "test.dfm, line 6: Panel1.Height: expected a whole number"},
        BrokenCase{"NumberOutOfRange", "Height = 40", "Height = 4000000000",
                   "test.dfm, line 6: Panel1.Height: number out of range"},
        BrokenCase{"UnknownEnumValue", "Align = alTop", "Align = alMiddle",
                   "test.dfm, line 5: Panel1.Align: unknown value alMiddle"},
        BrokenCase{"UnknownSetMember", "Align = alTop", "Anchors = [akTop, akMiddle]",
                   "test.dfm, line 5: Panel1.Anchors: unknown value akMiddle"},
        BrokenCase{"UnknownColour", "Caption = 'Test'", "Color = clPurple",
                   "test.dfm, line 2: TestForm.Color: unknown colour clPurple"},
        BrokenCase{"UnknownShortCutKey", "OnClick = Item1Click",
                   "ShortCut = 16576\n      OnClick = Item1Click",
                   "test.dfm, line 14: Item1.ShortCut: unknown shortcut 16576"},
        BrokenCase{"UnknownShortCutModifier", "OnClick = Item1Click",
                   "ShortCut = 4161\n      OnClick = Item1Click",
                   "test.dfm, line 14: Item1.ShortCut: unknown shortcut 4161"},
        BrokenCase{"BadBoolean", "Align = alTop", "Visible = Yes",
                   "test.dfm, line 5: Panel1.Visible: expected True or False, found Yes"},
        BrokenCase{"HandlerBoundToNoEvent", "OnClick = Item1Click", "ImageIndex = 1",
                   "test.dfm, line 1: TTestForm.Item1Click is bound to no event"},
        BrokenCase{"HandlerNamedByString", "OnClick = Item1Click", "OnClick = 'Item1Click'",
                   "test.dfm, line 14: Item1.OnClick: expected a name"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A form whose description is missing from the program's resources.
class FormWithoutDescription : public vcl::TForm {
 public:
  // InitForm runs inside the constructor, so its exception leaves the constructor and no
  // half-built form remains. The bindings are empty because reading fails before they could
  // matter.
  FormWithoutDescription() : vcl::TForm(nullptr) {
    InitForm(QStringLiteral(":/forms/missing.dfm"),
             vcl::FormBindings{"TFormWithoutDescription", {}, {}});
  }
};

TEST(FormBuilder, MissingDescriptionStopsTheForm) {
  try {
    // The definition alone is the step under test. The message names the resource and has no line,
    // as there is no text to count in.
    FormWithoutDescription form;
    FAIL() << "built";
  } catch (const vcl::EFormDescriptionError& error) {
    EXPECT_EQ(error.Message(), "The form description :/forms/missing.dfm cannot be read");
  }
}

}  // namespace
}  // namespace vcl_test
