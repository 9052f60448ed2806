#pragma once

#include <string>
#include <string_view>

namespace cli {

// Whether `name` can name the array of a C or C++ source: an identifier
// (letters, digits and underscores, not starting with a digit) that is not a
// keyword of either language nor a name that <stdint.h> defines.
bool IsUsableCSymbol(std::string_view name);

// A usable C symbol made from a file name's stem: every character that
// cannot stand in an identifier becomes an underscore (logo-2 gives logo_2),
// a leading digit gets an underscore before it, and a keyword one after it.
std::string CSymbolFromStem(std::string_view stem);

// The name of a macro belonging to `symbol`: the symbol in upper case with
// `suffix`, as LOGO_2_WIDTH.
std::string CMacroName(std::string_view symbol, std::string_view suffix);

}  // namespace cli
