#include "vcl/components/property_table.h"

#include <limits>

namespace vcl {

void PropertyContext::Fail(const std::string& reason) const {
  throw DescriptionError(source_, line_, where_ + ": " + reason);
}

int PropertyContext::Int(const DfmValue& value) const {
  const auto* number = std::get_if<std::int64_t>(&value);
  if (number == nullptr) Fail("expected a whole number");
  if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
    Fail("number out of range");
  }
  return static_cast<int>(*number);
}

bool PropertyContext::Boolean(const DfmValue& value) const {
  const std::string& name = Identifier(value);
  if (SameText(name, "True")) return true;
  if (SameText(name, "False")) return false;
  Fail("expected True or False, found " + name);
}

std::string PropertyContext::String(const DfmValue& value) const {
  const auto* text = std::get_if<std::string>(&value);
  if (text == nullptr) Fail("expected a string");
  return *text;
}

TColor PropertyContext::Color(const DfmValue& value) const {
  // A number is the colour's red, green and blue bytes from the lowest up.
  if (const auto* number = std::get_if<std::int64_t>(&value)) {
    if (*number < 0 || *number > 0xFFFFFF) Fail("colour number out of range");
    return TColor{static_cast<std::uint8_t>(*number & 0xFF),
                  static_cast<std::uint8_t>((*number >> 8) & 0xFF),
                  static_cast<std::uint8_t>((*number >> 16) & 0xFF)};
  }
  const std::string& name = Identifier(value);
  const TColor* color = FindColor(name);
  if (color == nullptr) Fail("unknown colour " + name);
  return *color;
}

const std::string& PropertyContext::Identifier(const DfmValue& value) const {
  const auto* identifier = std::get_if<DfmIdentifier>(&value);
  if (identifier == nullptr) Fail("expected an identifier");
  return identifier->name;
}

const std::vector<std::string>& PropertyContext::Members(const DfmValue& value) const {
  const auto* set = std::get_if<DfmSet>(&value);
  if (set == nullptr) Fail("expected a set in [ ]");
  return set->members;
}

const std::vector<DfmItem>& PropertyContext::Items(const DfmValue& value) const {
  const auto* items = std::get_if<DfmItems>(&value);
  if (items == nullptr) Fail("expected a list of items in < >");
  return items->items;
}

}  // namespace vcl
