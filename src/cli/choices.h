#pragma once

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "core/ascii.h"

namespace cli {

// "a, b or c": the names of a table's rows, as messages and the help list
// them.
template <class Range, class Name>
std::string Choices(const Range& range, Name name) {
  std::string text;
  std::size_t i = 0;
  for (const auto& item : range) {
    if (i > 0) text += i + 1 == std::size(range) ? " or " : ", ";
    text += name(item);
    ++i;
  }
  return text;
}

// Whether a name on the command line is taken in any case or only as the
// table spells it.
enum class NameCase { Any, Exact };

// The row of `table` whose name is `value` (in any case, or only as spelt
// for NameCase::Exact); else a usage error that names `option` ("--scan")
// and the names it takes.
template <NameCase kCase = NameCase::Any, class Table>
const auto& NamedRow(const Table& table, const std::string& value, std::string_view option) {
  const auto found = std::ranges::find_if(table, [&value](const auto& row) {
    return kCase == NameCase::Any ? core::EqualsIgnoringCase(value, row.name)
                                  : std::string_view(value) == row.name;
  });
  if (found == std::end(table)) {
    throw UsageError(std::string(option) + " takes " +
                     Choices(table, [](const auto& row) { return std::string(row.name); }) +
                     ", not '" + value + "'");
  }
  return *found;
}

}  // namespace cli
