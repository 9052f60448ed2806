/*
 * Maps the kind names used in form descriptions to functions that create the components. A lookup
 * returns a function pointer, and the caller runs it with the owner to get a new component it
 * holds through a unique_ptr.
 */
#include "vcl/forms/component_registry.h"

#include <array>
#include <utility>

#include "vcl/controls/image.h"
#include "vcl/controls/label.h"
#include "vcl/controls/memo.h"
#include "vcl/controls/panel.h"
#include "vcl/controls/splitter.h"
#include "vcl/controls/status_bar.h"
#include "vcl/forms/file_dialogs.h"
#include "vcl/menus/actions.h"
#include "vcl/menus/menus.h"

namespace vcl {

namespace {

// Gives the different constructors one common signature, so that their addresses fit in one table.
template <class Kind>
std::unique_ptr<TComponent> Make(TComponent& owner) {
  return std::make_unique<Kind>(&owner);
}

// The array's size must grow with the rows; a size larger than the list would leave entries with
// an empty name and a null factory.
constexpr std::array<std::pair<std::string_view, ComponentFactory>, 12> kKinds{{
    {"TPanel", &Make<TPanel>},
    {"TLabel", &Make<TLabel>},
    {"TImage", &Make<TImage>},
    {"TSplitter", &Make<TSplitter>},
    {"TMemo", &Make<TMemo>},
    {"TStatusBar", &Make<TStatusBar>},
    {"TMainMenu", &Make<TMainMenu>},
    {"TMenuItem", &Make<TMenuItem>},
    {"TActionList", &Make<TActionList>},
    {"TAction", &Make<TAction>},
    {"TOpenDialog", &Make<TOpenDialog>},
    {"TSaveDialog", &Make<TSaveDialog>},
}};

}  // namespace

ComponentFactory FindComponentKind(std::string_view kind) {
  for (const auto& [name, factory] : kKinds) {
    // The match is exact, including case: "tpanel" finds nothing.
    if (name == kind) return factory;
  }
  return nullptr;
}

}  // namespace vcl
