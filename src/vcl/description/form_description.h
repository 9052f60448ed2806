#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "vcl/base/sysutils.h"

namespace vcl {

// A form description that cannot be read or does not fit the form it
// describes; the message names the offending kind, property, handler or
// component and the line.
class EFormDescriptionError : public Exception {
 public:
  using Exception::Exception;
};

struct DfmProperty;

// One `item ... end` of a collection value such as a status bar's panels.
struct DfmItem {
  std::vector<DfmProperty> properties;
};

struct DfmIdentifier {
  std::string name;
};
struct DfmSet {
  std::vector<std::string> members;
};
struct DfmItems {
  std::vector<DfmItem> items;
};

// A property value: a number, a string, an identifier (a constant, a
// component or a handler), a set, or a collection.
using DfmValue = std::variant<std::int64_t, std::string, DfmIdentifier, DfmSet, DfmItems>;

struct DfmProperty {
  std::string name;  // may be dotted: Font.Height
  DfmValue value;
  int line = 0;
};

// `object Name: TKind` with its properties and the objects nested in it.
struct DfmObject {
  std::string name;
  std::string kind;
  int line = 0;
  std::vector<DfmProperty> properties;
  std::vector<DfmObject> children;
};

// Reads the text of a form description. `sourceName` names it in messages.
// Throws EFormDescriptionError.
DfmObject ParseFormDescription(std::string_view text, std::string_view sourceName);

// "uMain.dfm, line 12: " and `reason`, as an exception.
EFormDescriptionError DescriptionError(std::string_view sourceName, int line,
                                       const std::string& reason);

}  // namespace vcl
