#pragma once

#include <string>
#include <vector>

#include "vcl/components/classes.h"
#include "vcl/menus/shortcuts.h"

namespace vcl {

// Something that shows an action: it follows the action's caption, enabled
// state and shortcut.
class TActionClient {
 public:
  virtual void ActionChanged() = 0;

 protected:
  ~TActionClient() = default;
};

// A command with a caption, an enabled state and a shortcut. Executing it first runs
// its update handler, which may enable or disable it, and then its execute
// handler, only if it is enabled.
class TAction : public TComponent {
 public:
  using TComponent::TComponent;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut shortCut);
  void SetOnExecute(TNotifyEvent handler) { onExecute_ = std::move(handler); }
  void SetOnUpdate(TNotifyEvent handler) { onUpdate_ = std::move(handler); }

  // Runs the update handler, if any.
  void Update();
  // Update(), then the execute handler if the action is enabled; returns
  // whether the execute handler ran. Exceptions of the handlers go on to the
  // caller.
  bool Execute();

  void AddClient(TActionClient& client) { clients_.push_back(&client); }

  const PropertyTable<TComponent>& Properties() const override;

 private:
  void Changed();

  std::string caption_;
  bool enabled_ = true;
  TShortCut shortCut_ = 0;
  TNotifyEvent onExecute_;
  TNotifyEvent onUpdate_;
  std::vector<TActionClient*> clients_;
};

// Holds a form's actions.
class TActionList : public TComponent {
 public:
  using TComponent::TComponent;

  const std::vector<TAction*>& Actions() const { return actions_; }
  bool InsertChild(TComponent& child) override;

 private:
  std::vector<TAction*> actions_;
};

}  // namespace vcl
