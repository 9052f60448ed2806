#pragma once

#include <string>
#include <vector>

namespace vcl {

// The captions of one menu's entries as they are shown, with their access
// keys. A caption that marks its own key with "&" keeps it ("&&" is a plain
// "&"); every other caption gets an "&" before its first letter from A to Z
// or digit, read from the left, whose key no entry of the menu has taken
// yet (letters compared without regard to case). Captions marked by hand
// take their keys first.
std::vector<std::string> WithAccessKeys(const std::vector<std::string>& captions);

}  // namespace vcl
