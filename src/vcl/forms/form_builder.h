#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/components/classes.h"

namespace vcl {

// A component field of a form class, filled with the component of the same
// name. `bind` returns false when that component is of another kind.
struct ComponentField {
  std::string_view name;
  std::function<bool(TComponent&)> bind;
};

template <class T>
ComponentField Field(std::string_view name, T*& field) {
  return {name, [&field](TComponent& component) {
            field = dynamic_cast<T*>(&component);
            return field != nullptr;
          }};
}

using HandlerTable = std::map<std::string, TNotifyEvent, std::less<>>;

template <class Form>
HandlerTable::value_type Handler(std::string_view name, Form* form,
                                 void (Form::*method)(TObject* Sender)) {
  return {std::string(name), [form, method](TObject* sender) { (form->*method)(sender); }};
}

// What a form class adds to its description: its name, its component
// fields and its event handlers, each by the name the description uses.
struct FormBindings {
  std::string_view className;
  std::vector<ComponentField> fields;
  HandlerTable handlers;
};

// Builds the components of the form description `text` into `form`: each
// component is made by its kind, placed in the one it is nested in, and
// given its properties; then references between components are resolved,
// the form's fields bound and every component told it is loaded. The
// description must name the class of `bindings`, give every field a
// component and every component a field, and bind every handler to an event.
// Throws EFormDescriptionError naming the first fault and its line.
void BuildForm(TComponent& form, const FormBindings& bindings, std::string_view text,
               std::string_view sourceName);

}  // namespace vcl
