#pragma once

#include <memory>
#include <string_view>

#include "vcl/components/classes.h"

namespace vcl {

using ComponentFactory = std::unique_ptr<TComponent> (*)(TComponent& owner);

// The factory of the component kind a form description names (TPanel,
// TMenuItem, ...), or null for a kind this layer does not have.
ComponentFactory FindComponentKind(std::string_view kind);

}  // namespace vcl
