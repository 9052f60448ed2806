#include "cli/c_storage.h"

#include <algorithm>

namespace cli {

bool IsUsableSectionName(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '$' || c == '-';
  });
}

std::string CAttributes(const CStorage& storage) {
  std::string text = storage.progmem ? " PROGMEM" : "";
  std::string attributes;
  if (!storage.section.empty()) attributes = "section(\"" + storage.section + "\")";
  if (storage.align != 0) {
    attributes +=
        (attributes.empty() ? "aligned(" : ", aligned(") + std::to_string(storage.align) + ")";
  }
  if (!attributes.empty()) text += " __attribute__((" + attributes + "))";
  return text;
}

std::string CIncludes(const CStorage& storage) {
  return storage.progmem ? "#include <avr/pgmspace.h>\n" : "";
}

namespace {

// "a", "a and b": every name as `form` gives it.
std::string Joined(std::span<const std::string> names,
                   std::string (*form)(const std::string& name)) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : " and ") + form(name);
  return text;
}

}  // namespace

std::string CStorageNote(const CStorage& storage, std::span<const std::string> arrays,
                         std::string_view implementationMacro) {
  const std::string names = Joined(arrays, [](const std::string& name) { return name; });
  std::string text =
      storage.isStatic
          ? "/* Static: every file that includes this one holds a copy of " + names + ". */\n"
          : "/* Include this file from any number of files; in exactly one, #define " +
                std::string(implementationMacro) + " before the #include: that one holds " + names +
                ". */\n";
  if (storage.progmem) {
    text +=
        std::string("/* In program memory: read ") + (arrays.size() == 1 ? "its" : "their") +
        " bytes with " +
        Joined(arrays, [](const std::string& name) { return "pgm_read_byte(&" + name + "[i])"; }) +
        ". */\n";
  }
  return text;
}

}  // namespace cli
