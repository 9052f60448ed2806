#include "vcl/component_registry.h"

#include <array>
#include <utility>

#include "vcl/actions.h"
#include "vcl/file_dialogs.h"
#include "vcl/image.h"
#include "vcl/label.h"
#include "vcl/memo.h"
#include "vcl/menus.h"
#include "vcl/panel.h"
#include "vcl/splitter.h"
#include "vcl/status_bar.h"

namespace vcl {

namespace {

template <class Kind>
std::unique_ptr<TComponent> Make(TComponent& owner) {
  return std::make_unique<Kind>(&owner);
}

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
    if (name == kind) return factory;
  }
  return nullptr;
}

}  // namespace vcl
