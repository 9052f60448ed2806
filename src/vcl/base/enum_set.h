#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace vcl {

// A set of the values of a small enumeration ([akTop, akRight], [fsBold]).
template <class E>
class EnumSet {
 public:
  constexpr EnumSet() = default;
  constexpr EnumSet(std::initializer_list<E> members) {
    for (E member : members) Include(member);
  }

  constexpr void Include(E member) { bits_ |= Bit(member); }
  constexpr bool Contains(E member) const { return (bits_ & Bit(member)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }

  friend constexpr bool operator==(EnumSet, EnumSet) = default;

 private:
  static constexpr std::uint32_t Bit(E member) {
    return std::uint32_t{1} << static_cast<unsigned>(member);
  }

  std::uint32_t bits_ = 0;
};

// The identifiers by which a form description names the values of an
// enumeration; each enumeration that a description may set specialises it
// with `static constexpr std::array<std::pair<std::string_view, E>, N> kNames`.
template <class E>
struct EnumNames;

}  // namespace vcl
