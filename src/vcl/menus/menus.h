#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <string>
#include <vector>

#include "vcl/components/classes.h"
#include "vcl/menus/actions.h"
#include "vcl/menus/shortcuts.h"

namespace vcl {

class TMenuItem;

// The entries of one menu: they share the automatic access keys.
class TMenuItems {
 public:
  const std::vector<TMenuItem*>& Items() const { return items_; }
  // Shows every entry's caption with the access key the entries' captions
  // give it.
  void RethinkAccessKeys() const;

 protected:
  TMenuItems() = default;
  ~TMenuItems() = default;
  void AddItem(TMenuItem& item);

 private:
  std::vector<TMenuItem*> items_;
};

// An entry of a menu: a command, or a submenu when it holds entries. An entry
// bound to an action shows the action's caption, enabled state and shortcut
// and executes it when chosen, unless it has an OnClick handler of its own.
// Its shortcut is shown beside its caption and chooses it from anywhere in
// the form's window, also while the entry shows greyed: an action is
// updated first and runs only if that enables it, as when it is chosen.
class TMenuItem : public TComponent, public TMenuItems, public TActionClient {
 public:
  explicit TMenuItem(TComponent* owner);
  ~TMenuItem() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int index) { imageIndex_ = index; }
  // The entry's own shortcut; one bound to an action shows the action's.
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  TAction* Action() const { return action_; }
  void SetAction(TAction* action);
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

  // What choosing the entry does: its OnClick handler, or else executing its
  // action.
  void Click();

  // The Qt action that shows the entry; it carries the submenu, if any.
  QAction* MenuAction() const { return qtAction_; }
  // The drop-down of its entries; null while it has none.
  QMenu* SubMenu() const { return subMenu_; }

  bool InsertChild(TComponent& child) override;
  void ActionChanged() override;
  const PropertyTable<TComponent>& Properties() const override;

 private:
  friend class TMenuItems;
  void ShowCaption(const std::string& shown);
  void CaptionChanged();
  void ShowShortCut();
  void ShortCutPressed();

  std::string caption_;
  bool enabled_ = true;
  int imageIndex_ = -1;
  TShortCut shortCut_ = 0;
  TAction* action_ = nullptr;
  TNotifyEvent onClick_;
  TMenuItems* container_ = nullptr;
  QPointer<QAction> qtAction_;
  QPointer<QMenu> subMenu_;
  QPointer<QShortcut> keys_;
};

// The menu bar of a form.
class TMainMenu : public TComponent, public TMenuItems {
 public:
  explicit TMainMenu(TComponent* owner);
  ~TMainMenu() override;

  QMenuBar* MenuBar() const { return bar_; }
  bool InsertChild(TComponent& child) override;

 private:
  QPointer<QMenuBar> bar_;
};

}  // namespace vcl
