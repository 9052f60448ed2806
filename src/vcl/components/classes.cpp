#include "vcl/components/classes.h"

#include <algorithm>

#include "vcl/components/property_table.h"

namespace vcl {

TComponent::~TComponent() { DestroyComponents(); }

TComponent& TComponent::Adopt(std::unique_ptr<TComponent> component) {
  components_.push_back(std::move(component));
  return *components_.back();
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  const auto found =
      std::find_if(components_.begin(), components_.end(),
                   [name](const auto& component) { return component->Name() == name; });
  return found == components_.end() ? nullptr : found->get();
}

void TComponent::DestroyComponents() {
  // Last created first, so that nothing outlives what it was placed in.
  while (!components_.empty()) components_.pop_back();
}

const PropertyTable<TComponent>& TComponent::Properties() const {
  static const PropertyTable<TComponent> table{};
  return table;
}

bool TComponent::InsertChild(TComponent&) { return false; }

QWidget* TComponent::HostWidget() const {
  return owner_ != nullptr ? owner_->HostWidget() : nullptr;
}

}  // namespace vcl
