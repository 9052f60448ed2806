#include "vcl/menus/access_keys.h"

#include <bitset>
#include <optional>

namespace vcl {

namespace {

bool IsKeyCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

unsigned char KeyOf(char c) {
  return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

// The character after the caption's own "&", if it marks one.
std::optional<char> MarkedKey(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return caption[i + 1];
    ++i;  // "&&" stands for "&"
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> WithAccessKeys(const std::vector<std::string>& captions) {
  std::bitset<256> taken;
  for (const std::string& caption : captions) {
    if (const std::optional<char> key = MarkedKey(caption)) taken.set(KeyOf(*key));
  }
  std::vector<std::string> shown = captions;
  for (std::string& caption : shown) {
    if (MarkedKey(caption)) continue;
    for (std::size_t i = 0; i < caption.size(); ++i) {
      if (caption[i] == '&') {
        ++i;  // the second "&" of a "&&"
        continue;
      }
      if (!IsKeyCharacter(caption[i]) || taken.test(KeyOf(caption[i]))) continue;
      taken.set(KeyOf(caption[i]));
      caption.insert(i, 1, '&');
      break;
    }
  }
  return shown;
}

}  // namespace vcl
