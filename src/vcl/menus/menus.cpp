#include "vcl/menus/menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "vcl/base/event_guard.h"
#include "vcl/components/property_table.h"
#include "vcl/menus/access_keys.h"

namespace vcl {

void TMenuItems::AddItem(TMenuItem& item) {
  items_.push_back(&item);
  item.container_ = this;
  RethinkAccessKeys();
}

void TMenuItems::RethinkAccessKeys() const {
  std::vector<std::string> captions;
  captions.reserve(items_.size());
  for (const TMenuItem* item : items_) captions.push_back(item->Caption());
  const std::vector<std::string> shown = WithAccessKeys(captions);
  for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->ShowCaption(shown[i]);
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), qtAction_(new QAction(HostWidget())) {
  QObject::connect(qtAction_, &QAction::triggered, [this] { GuardEvent([this] { Click(); }); });
}

TMenuItem::~TMenuItem() {
  delete keys_.data();
  delete subMenu_.data();
  delete qtAction_.data();
}

const ComponentProperties& TMenuItem::Properties() const {
  static const ComponentProperties table{
      {"Caption", Setter(&TMenuItem::SetCaption)},
      {"Enabled", Setter(&TMenuItem::SetEnabled)},
      {"ImageIndex", Setter(&TMenuItem::SetImageIndex)},
      {"ShortCut", ShortCutSetter(&TMenuItem::SetShortCut)},
      {"OnClick", EventSetter(&TMenuItem::SetOnClick)},
      {"Action", ReferenceSetter(&TMenuItem::SetAction, "TAction")},
  };
  return table;
}

void TMenuItem::SetCaption(const std::string& caption) {
  caption_ = caption;
  CaptionChanged();
}

void TMenuItem::SetEnabled(bool enabled) {
  enabled_ = enabled;
  qtAction_->setEnabled(enabled);
}

void TMenuItem::SetAction(TAction* action) {
  action_ = action;
  action_->AddClient(*this);
  ActionChanged();
}

void TMenuItem::ActionChanged() {
  SetEnabled(action_->Enabled());
  SetCaption(action_->Caption());
  ShowShortCut();
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
  shortCut_ = shortCut;
  ShowShortCut();
}

void TMenuItem::ShowShortCut() {
  const QKeySequence keys =
      KeySequenceOf(action_ != nullptr ? action_->ShortCut() : shortCut_).value_or(QKeySequence());
  // The menu's own action only shows the keys (and takes them while its
  // menu is open): a disabled Qt action ignores its keys, and an entry
  // greyed since its menu was last dropped down may be enabled by now.
  qtAction_->setShortcut(keys);
  qtAction_->setShortcutContext(Qt::WidgetShortcut);
  if (keys.isEmpty() || HostWidget() == nullptr) {
    delete keys_.data();
    return;
  }
  if (keys_ == nullptr) {
    keys_ = new QShortcut(HostWidget());
    QObject::connect(keys_, &QShortcut::activated,
                     [this] { GuardEvent([this] { ShortCutPressed(); }); });
  }
  keys_->setKey(keys);
}

void TMenuItem::ShortCutPressed() {
  // An action decides for itself whether it is enabled.
  if (action_ == nullptr && !enabled_) return;
  Click();
}

void TMenuItem::CaptionChanged() {
  if (container_ != nullptr) {
    container_->RethinkAccessKeys();
  } else {
    ShowCaption(caption_);
  }
}

void TMenuItem::ShowCaption(const std::string& shown) {
  qtAction_->setText(QString::fromLocal8Bit(shown));
}

void TMenuItem::Click() {
  if (onClick_) {
    onClick_(this);
  } else if (action_ != nullptr) {
    action_->Execute();
  }
}

bool TMenuItem::InsertChild(TComponent& child) {
  auto* item = dynamic_cast<TMenuItem*>(&child);
  if (item == nullptr) return false;
  if (subMenu_ == nullptr) {
    subMenu_ = new QMenu(HostWidget());
    qtAction_->setMenu(subMenu_.data());
    // The entries' actions decide their enabled state each time the menu
    // drops down.
    QObject::connect(subMenu_, &QMenu::aboutToShow, [this] {
      GuardEvent([this] {
        for (TMenuItem* entry : Items()) {
          if (entry->Action() != nullptr) entry->Action()->Update();
        }
      });
    });
  }
  subMenu_->addAction(item->MenuAction());
  AddItem(*item);
  return true;
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), bar_(new QMenuBar(HostWidget())) {
  // Shown once a form takes it as its menu.
  bar_->hide();
}

TMainMenu::~TMainMenu() { delete bar_.data(); }

bool TMainMenu::InsertChild(TComponent& child) {
  auto* item = dynamic_cast<TMenuItem*>(&child);
  if (item == nullptr) return false;
  bar_->addAction(item->MenuAction());
  AddItem(*item);
  return true;
}

}  // namespace vcl
