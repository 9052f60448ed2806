/*
 * Checks how an action and the menu entry bound to it work together. The fixture builds one menu
 * with one bound entry, and its handlers append to a shared log, so a test can compare the exact
 * order of calls. The update handler sets the enabled state from a flag at the moment it runs,
 * which lets a test decide beforehand what an update will do.
 */
#include "vcl/menus/actions.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "vcl/forms/form.h"
#include "vcl/menus/menus.h"

namespace vcl_test {
namespace {

// A form with a menu "Menu" holding one entry bound to an action; the
// handlers write what runs into `log`.
class ActionFixture : public ::testing::Test {
 protected:
  ActionFixture() {
    menu_ = &Make<vcl::TMainMenu>();
    top_ = &Make<vcl::TMenuItem>();
    entry_ = &Make<vcl::TMenuItem>();
    action_ = &Make<vcl::TAction>();
    top_->SetCaption("Menu");
    menu_->InsertChild(*top_);
    top_->InsertChild(*entry_);
    action_->SetCaption("Do it");
    // This overwrites whatever enabled state a test has set, so the outcome of Execute depends on
    // the flag and not on the earlier state.
    action_->SetOnUpdate([this](vcl::TObject* sender) {
      log_.push_back("update");
      EXPECT_EQ(sender, action_);
      action_->SetEnabled(enableOnUpdate_);
    });
    action_->SetOnExecute([this](vcl::TObject* sender) {
      log_.push_back("execute");
      EXPECT_EQ(sender, action_);
    });
    entry_->SetAction(action_);
    form_.SetMenu(menu_);
  }

  template <class T>
  T& Make() {
    // Ownership passes to Adopt, so the fixture keeps plain pointers and never deletes them.
    return static_cast<T&>(form_.Adopt(std::make_unique<T>(&form_)));
  }

  vcl::TForm form_{nullptr};
  vcl::TMainMenu* menu_ = nullptr;
  vcl::TMenuItem* top_ = nullptr;
  vcl::TMenuItem* entry_ = nullptr;
  vcl::TAction* action_ = nullptr;
  bool enableOnUpdate_ = true;
  std::vector<std::string> log_;
};

TEST_F(ActionFixture, ExecuteUpdatesFirstAndExecutesOnlyWhenEnabled) {
  struct Case {
    bool enabledBefore;
    bool enableOnUpdate;
    std::vector<std::string> log;
    bool ran;
  };
  // The second row starts disabled and still runs, because the update enables the action before
  // the state is looked at. The third row is the reverse.
  const Case cases[] = {
      {true, true, {"update", "execute"}, true},
      {false, true, {"update", "execute"}, true},
      {true, false, {"update"}, false},
      {false, false, {"update"}, false},
  };
  for (const Case& c : cases) {
    log_.clear();
    action_->SetEnabled(c.enabledBefore);
    enableOnUpdate_ = c.enableOnUpdate;
    EXPECT_EQ(action_->Execute(), c.ran);
    EXPECT_EQ(log_, c.log);
  }
}

TEST_F(ActionFixture, EntryFollowsTheActionsCaptionAndEnabledState) {
  EXPECT_EQ(entry_->Caption(), "Do it");
  // Only the Qt text carries the access key; the entry's own caption stays unmarked.
  EXPECT_EQ(entry_->MenuAction()->text(), "&Do it");
  action_->SetCaption("Undo");
  EXPECT_EQ(entry_->MenuAction()->text(), "&Undo");
  action_->SetEnabled(false);
  EXPECT_FALSE(entry_->MenuAction()->isEnabled());
  action_->SetEnabled(true);
  EXPECT_TRUE(entry_->MenuAction()->isEnabled());
}

TEST_F(ActionFixture, ChoosingTheEntryExecutesTheAction) {
  entry_->MenuAction()->trigger();
  EXPECT_EQ(log_, (std::vector<std::string>{"update", "execute"}));
}

TEST_F(ActionFixture, OwnClickHandlerComesBeforeTheAction) {
  entry_->SetOnClick([this](vcl::TObject* sender) {
    log_.push_back("click");
    EXPECT_EQ(sender, entry_);
  });
  entry_->MenuAction()->trigger();
  // With its own handler the entry causes neither an update nor an execute.
  EXPECT_EQ(log_, std::vector<std::string>{"click"});
}

TEST_F(ActionFixture, DroppingTheMenuDownUpdatesItsEntriesActions) {
  form_.Show();
  QMenu* menu = top_->SubMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(entry_->MenuAction()->isEnabled());

  enableOnUpdate_ = false;
  menu->popup(QPoint(0, 0));
  EXPECT_TRUE(menu->isVisible());
  EXPECT_FALSE(entry_->MenuAction()->isEnabled());
  menu->hide();

  enableOnUpdate_ = true;
  menu->popup(QPoint(0, 0));
  EXPECT_TRUE(entry_->MenuAction()->isEnabled());
  menu->hide();
  // One update for each popup and none from showing the form; opening the menu executes nothing.
  EXPECT_EQ(log_, (std::vector<std::string>{"update", "update"}));
}

}  // namespace
}  // namespace vcl_test
