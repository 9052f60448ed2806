#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cli {

// Where the array of a C source is stored and how the units that include it
// reach it.
struct CStorage {
  // Every including unit gets a copy of its own (--static); otherwise the
  // array is declared extern and defined in the one unit that defines
  // SYMBOL_IMPLEMENTATION.
  bool isStatic = false;
  bool progmem = false;  // in AVR program memory (--progmem)
  std::string section;   // the linker section (--section); empty leaves it to the compiler
  unsigned align = 0;    // bytes (--align); 0 leaves it to the compiler
};

// The largest --align, and whether `name` can be given to --section: letters,
// digits and ". _ $ -", which need no escape in a C string and are what
// linker scripts name sections with.
inline constexpr unsigned kMaxCAlign = 4096;
bool IsUsableSectionName(std::string_view name);

// What the declarator of the array is followed by: " PROGMEM",
// " __attribute__((section(\".extflash\"), aligned(4)))", or nothing.
std::string CAttributes(const CStorage& storage);

// The #include lines that the storage needs besides <stdint.h>.
std::string CIncludes(const CStorage& storage);

// The comment lines (each "/* ... */\n") that tell a user how to reach the
// arrays named `arrays`, whose definitions `implementationMacro` selects.
std::string CStorageNote(const CStorage& storage, std::span<const std::string> arrays,
                         std::string_view implementationMacro);

}  // namespace cli
