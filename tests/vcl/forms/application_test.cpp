/*
 * Tests what the user sees when an exception escapes an event handler, and the boxes that the
 * message functions show. A modal box blocks its caller, so each test first sets up an answer that
 * will press a key on the box, then runs the code that opens it, and afterwards checks what was
 * noted in a SeenBox. The captions depend on the name of the test program, from which the
 * application's title is taken.
 */
#include "vcl/forms/application.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <memory>
#include <stdexcept>
#include <string>

#include "support/box_answer.h"
#include "support/modal_answer.h"
#include "vcl/forms/form.h"
#include "vcl/forms/message_dialogs.h"
#include "vcl/menus/menus.h"

namespace vcl_test {
namespace {

using testing_support::ModalAnswer;
using testing_support::SeenBox;

// Answers the next message box by pressing `key`, noting what it showed.
std::unique_ptr<ModalAnswer> AnswerBox(SeenBox& seen, Qt::Key key = Qt::Key_Return) {
  // The answer writes into `seen` while the box is up, so callers declare `seen` first and keep
  // the answer in a variable until they have checked it.
  return std::make_unique<ModalAnswer>(testing_support::PressOnBox(seen, key));
}

// A form with one menu entry whose click runs `click`.
class MenuFixture : public ::testing::Test {
 protected:
  // The form is a member and therefore exists before this body runs, as Make needs it. The entry
  // is put into the menu before the menu is given to the form.
  MenuFixture() {
    menu_ = &Make<vcl::TMainMenu>();
    item_ = &Make<vcl::TMenuItem>();
    menu_->InsertChild(*item_);
    form_.SetMenu(menu_);
  }

  // The form takes ownership, so the returned reference is good only as long as form_ lives. The
  // downcast is sound because the object was made as a T just before.
  template <class T>
  T& Make() {
    return static_cast<T&>(form_.Adopt(std::make_unique<T>(&form_)));
  }

  // Runs the click handler within this call; a box that it opens has to be answered before Click
  // returns.
  void Click() { item_->MenuAction()->trigger(); }

  vcl::TForm form_{nullptr};
  vcl::TMainMenu* menu_ = nullptr;
  vcl::TMenuItem* item_ = nullptr;
};

// An empty `shown` differs from a null one: it expects a box with no text.
struct ThrowCase {
  const char* name;
  std::function<void()> raise;
  const char* shown;  // null: no box
};

// Takes the parameter interface by itself, because TestWithParam would bring in a second
// ::testing::Test next to the fixture's.
class EscapingException : public MenuFixture, public ::testing::WithParamInterface<ThrowCase> {};

// Returning from Click is already part of the test: the exception must be stopped inside the
// application and not pass through the action's trigger.
TEST_P(EscapingException, IsShownByTheDefaultHandlerAndTheLoopGoesOn) {
  item_->SetOnClick([](vcl::TObject*) { GetParam().raise(); });
  SeenBox seen;
  // Must be ready before Click, which does not return while a box is open.
  const auto answer = AnswerBox(seen);
  Click();
  if (GetParam().shown == nullptr) {
    EXPECT_FALSE(answer->Answered());
  } else {
    ASSERT_TRUE(answer->Answered());
    EXPECT_FALSE(answer->ClosedByForce());
    EXPECT_EQ(seen.caption.toStdString(), vcl::Application->Title());
    EXPECT_EQ(seen.text.toStdString(), GetParam().shown);
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
    EXPECT_EQ(seen.buttons, 1);
  }
  // The event loop still delivers events, and the entry still works.
  bool delivered = false;
  // A zero timer fires only when the event loop runs, which qWait does for 20 ms.
  QTimer::singleShot(0, [&delivered] { delivered = true; });
  QTest::qWait(20);
  EXPECT_TRUE(delivered);
  int clicks = 0;
  // Replaces the throwing handler, so the second click can count.
  item_->SetOnClick([&clicks](vcl::TObject*) { ++clicks; });
  Click();
  EXPECT_EQ(clicks, 1);
}

// EAbort ends an action silently. A thrown int carries no message, yet still shows a box.
// bad_alloc gets a fixed text in place of its own what().
INSTANTIATE_TEST_SUITE_P(
    Cases, EscapingException,
    ::testing::Values(
        ThrowCase{"Message", [] { throw vcl::Exception("Cannot open file /tmp/x.bmp"); },
                  "Cannot open file /tmp/x.bmp."},
        ThrowCase{"MessageEndingInAStop", [] { throw vcl::EReadError("Done."); }, "Done."},
        ThrowCase{"MessageEndingBelowTheStop", [] { throw vcl::EInvalidGraphic("Oops!"); },
                  "Oops!"},
        ThrowCase{"Abort", [] { throw vcl::EAbort(); }, nullptr},
        ThrowCase{"NotAnException", [] { throw 42; }, ""},
        ThrowCase{"StandardException", [] { throw std::runtime_error("disk on fire"); },
                  "disk on fire."},
        ThrowCase{"OutOfMemory", [] { throw std::bad_alloc(); }, "Out of memory."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Calls the handler directly, without a menu or a thrown exception on the way.
TEST(ShowException, UsesTheTitleTheErrorIconAndTheFullStopRule) {
  SeenBox seen;
  const auto answer = AnswerBox(seen);
  vcl::Application->ShowException(vcl::EFOpenError("Cannot open file a.bmp"));
  ASSERT_TRUE(answer->Answered());
  EXPECT_EQ(seen.caption, "vcl_layer_test");
  EXPECT_EQ(seen.text, "Cannot open file a.bmp.");
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

// `show` opens the box with the given text and returns once it is closed.
struct BoxCase {
  const char* name;
  std::function<void(const std::string&)> show;
  const char* caption;
  QMessageBox::Icon icon;
};

class MessageBoxes : public ::testing::TestWithParam<BoxCase> {};

// Return and Enter are separate keys in Qt, the second being the one on the keypad, so both are
// tried. The text shows that CR LF arrives as a single line break and that the space opening the
// second line survives.
TEST_P(MessageBoxes, AreModalCentredWithOneOkButtonForEnterAndEsc) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
    SeenBox seen;
    const auto answer = AnswerBox(seen, key);
    GetParam().show("first line\r\n second line");
    ASSERT_TRUE(answer->Answered());
    EXPECT_FALSE(answer->ClosedByForce()) << "key " << key << " did not close the box";
    EXPECT_EQ(seen.caption, GetParam().caption);
    EXPECT_EQ(seen.icon, GetParam().icon);
    EXPECT_EQ(seen.text, "first line\n second line");
    EXPECT_EQ(seen.buttons, 1);
    EXPECT_TRUE(seen.centred);
  }
}

// MessageDlg takes caption and icon from the kind of message; ShowMessage uses the application's
// title and no icon.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxes,
    ::testing::Values(BoxCase{"Warning",
                              [](const std::string& text) {
                                vcl::MessageDlg(text, vcl::mtWarning, vcl::mbOK);
                              },
                              "Warning", QMessageBox::Warning},
                      BoxCase{"Information",
                              [](const std::string& text) {
                                vcl::MessageDlg(text, vcl::mtInformation, vcl::mbOK);
                              },
                              "Information", QMessageBox::Information},
                      BoxCase{"Plain", [](const std::string& text) { vcl::ShowMessage(text); },
                              "vcl_layer_test", QMessageBox::NoIcon}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace vcl_test
