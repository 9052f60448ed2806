#pragma once

#include <iterator>
#include <string>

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

}  // namespace cli
