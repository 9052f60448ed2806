#include "vcl/menus/actions.h"

#include "vcl/components/property_table.h"

namespace vcl {

const ComponentProperties& TAction::Properties() const {
  static const ComponentProperties table{
      {"Caption", Setter(&TAction::SetCaption)},
      {"Enabled", Setter(&TAction::SetEnabled)},
      {"ShortCut", ShortCutSetter(&TAction::SetShortCut)},
      {"OnExecute", EventSetter(&TAction::SetOnExecute)},
      {"OnUpdate", EventSetter(&TAction::SetOnUpdate)},
  };
  return table;
}

void TAction::SetCaption(const std::string& caption) {
  caption_ = caption;
  Changed();
}

void TAction::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Changed();
}

void TAction::SetShortCut(TShortCut shortCut) {
  if (shortCut == shortCut_) return;
  shortCut_ = shortCut;
  Changed();
}

void TAction::Changed() {
  for (TActionClient* client : clients_) client->ActionChanged();
}

void TAction::Update() {
  if (onUpdate_) onUpdate_(this);
}

bool TAction::Execute() {
  Update();
  if (!enabled_ || !onExecute_) return false;
  onExecute_(this);
  return true;
}

bool TActionList::InsertChild(TComponent& child) {
  auto* action = dynamic_cast<TAction*>(&child);
  if (action == nullptr) return false;
  actions_.push_back(action);
  return true;
}

}  // namespace vcl
