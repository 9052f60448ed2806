#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "vcl/base/colors.h"
#include "vcl/base/enum_set.h"
#include "vcl/components/classes.h"
#include "vcl/description/form_description.h"

namespace vcl {

template <class T>
struct IsEnumSet : std::false_type {};
template <class E>
struct IsEnumSet<EnumSet<E>> : std::true_type {
  using Member = E;
};

// What a property setter may ask of the form being built: value conversions
// that stop with a message naming the property, the form's handlers, and
// references to other components, resolved once all of them exist.
class PropertyContext {
 public:
  // `where` names the property ("Panel2.Height"), `line` its line in the
  // description `sourceName`.
  PropertyContext(std::string_view sourceName, std::string where, int line)
      : source_(sourceName), where_(std::move(where)), line_(line) {}
  virtual ~PropertyContext() = default;

  // Throws EFormDescriptionError with `reason`, the property and its line.
  [[noreturn]] void Fail(const std::string& reason) const;
  virtual TNotifyEvent Handler(const DfmValue& value) = 0;
  // Calls `bind` with the component that `value` names once every component
  // exists; `bind` returns false when that component is not a `kind`.
  virtual void Reference(const DfmValue& value, std::string_view kind,
                         std::function<bool(TComponent&)> bind) = 0;
  // The context for `property` of a collection item inside this property.
  virtual std::unique_ptr<PropertyContext> ForItem(const DfmProperty& property) = 0;

  template <class V>
  V As(const DfmValue& value) const {
    if constexpr (std::is_same_v<V, int>) {
      return Int(value);
    } else if constexpr (std::is_same_v<V, bool>) {
      return Boolean(value);
    } else if constexpr (std::is_same_v<V, std::string>) {
      return String(value);
    } else if constexpr (std::is_same_v<V, TColor>) {
      return Color(value);
    } else if constexpr (std::is_enum_v<V>) {
      return Enum<V>(Identifier(value));
    } else {
      static_assert(IsEnumSet<V>::value, "no conversion from a form description value");
      V set;
      for (const std::string& member : Members(value)) {
        set.Include(Enum<typename IsEnumSet<V>::Member>(member));
      }
      return set;
    }
  }

  const std::vector<DfmItem>& Items(const DfmValue& value) const;

 protected:
  std::string_view Source() const { return source_; }
  const std::string& Where() const { return where_; }

 private:
  int Int(const DfmValue& value) const;
  bool Boolean(const DfmValue& value) const;
  std::string String(const DfmValue& value) const;
  TColor Color(const DfmValue& value) const;
  const std::string& Identifier(const DfmValue& value) const;
  const std::vector<std::string>& Members(const DfmValue& value) const;

  template <class E>
  E Enum(std::string_view name) const {
    for (const auto& [enumName, member] : EnumNames<E>::kNames) {
      if (enumName == name) return member;
    }
    Fail("unknown value " + std::string(name));
  }

  std::string_view source_;
  std::string where_;
  int line_;
};

// The properties a form description may set on one kind of target, each
// with the function that sets it.
template <class Target>
class PropertyTable {
 public:
  using Setter = std::function<void(Target&, const DfmValue&, PropertyContext&)>;
  using Entry = std::pair<std::string_view, Setter>;

  PropertyTable(std::initializer_list<Entry> entries) { Add(entries); }
  // The properties of `base` and `entries`.
  PropertyTable(const PropertyTable& base, std::initializer_list<Entry> entries)
      : setters_(base.setters_) {
    Add(entries);
  }

  void Apply(Target& target, const DfmProperty& property, PropertyContext& context) const {
    const auto found = setters_.find(property.name);
    if (found == setters_.end()) context.Fail("unknown property");
    found->second(target, property.value, context);
  }

 private:
  void Add(std::initializer_list<Entry> entries) {
    for (const auto& [name, setter] : entries) setters_.insert_or_assign(std::string(name), setter);
  }

  std::map<std::string, Setter, std::less<>> setters_;
};

using ComponentProperties = PropertyTable<TComponent>;

// A setter that converts the value to the parameter type of `set` and calls
// it on the component, which the table's kind makes a T.
template <class T, class V>
ComponentProperties::Setter Setter(void (T::*set)(V)) {
  return [set](TComponent& component, const DfmValue& value, PropertyContext& context) {
    (static_cast<T&>(component).*set)(context.As<std::remove_cvref_t<V>>(value));
  };
}

// A setter of an event: the value names one of the form's handlers.
template <class T>
ComponentProperties::Setter EventSetter(void (T::*set)(TNotifyEvent)) {
  return [set](TComponent& component, const DfmValue& value, PropertyContext& context) {
    (static_cast<T&>(component).*set)(context.Handler(value));
  };
}

// A setter of a reference: the value names another component of kind R.
template <class T, class R>
ComponentProperties::Setter ReferenceSetter(void (T::*set)(R*), std::string_view kind) {
  return [set, kind](TComponent& component, const DfmValue& value, PropertyContext& context) {
    T& target = static_cast<T&>(component);
    context.Reference(value, kind, [&target, set](TComponent& referenced) {
      R* typed = dynamic_cast<R*>(&referenced);
      if (typed == nullptr) return false;
      (target.*set)(typed);
      return true;
    });
  };
}

}  // namespace vcl
