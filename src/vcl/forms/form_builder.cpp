#include "vcl/forms/form_builder.h"

#include <set>

#include "vcl/components/property_table.h"
#include "vcl/description/form_description.h"
#include "vcl/forms/component_registry.h"

namespace vcl {

namespace {

class Builder;

// The context of one property of the description being built.
class ReadContext : public PropertyContext {
 public:
  ReadContext(Builder& builder, std::string_view sourceName, std::string where, int line)
      : PropertyContext(sourceName, std::move(where), line), builder_(builder), line_(line) {}

  TNotifyEvent Handler(const DfmValue& value) override;
  void Reference(const DfmValue& value, std::string_view kind,
                 std::function<bool(TComponent&)> bind) override;
  std::unique_ptr<PropertyContext> ForItem(const DfmProperty& property) override {
    return std::make_unique<ReadContext>(builder_, Source(), Where() + "." + property.name,
                                         property.line);
  }

 private:
  const std::string& Name(const DfmValue& value) const {
    const auto* identifier = std::get_if<DfmIdentifier>(&value);
    if (identifier == nullptr) Fail("expected a name");
    return identifier->name;
  }

  Builder& builder_;
  int line_;
};

class Builder {
 public:
  Builder(TComponent& form, const FormBindings& bindings, std::string_view sourceName)
      : form_(form), bindings_(bindings), source_(sourceName) {}

  void Build(const DfmObject& root) {
    if (root.kind != bindings_.className) {
      Fail(root.line,
           "the description is of " + root.kind + ", not of " + std::string(bindings_.className));
    }
    form_.SetName(root.name);
    form_.SetLoading(true);
    ApplyProperties(form_, root);
    for (const DfmObject& child : root.children) Create(child, form_, root);
    ResolveReferences();
    BindFields(root);
    CheckHandlersBound(root);
    form_.SetLoading(false);
    for (const Made& made : made_) made.component->SetLoading(false);
    form_.Loaded();
    for (const Made& made : made_) made.component->Loaded();
  }

  [[noreturn]] void Fail(int line, const std::string& reason) const {
    throw DescriptionError(source_, line, reason);
  }

  TNotifyEvent FindHandler(const std::string& name, const ReadContext& context) {
    const auto found = bindings_.handlers.find(name);
    if (found == bindings_.handlers.end()) context.Fail("unknown handler " + name);
    bound_.insert(name);
    return found->second;
  }

  struct Reference {
    std::string name;
    std::string_view kind;
    std::function<bool(TComponent&)> bind;
    std::string where;
    int line;
  };
  void AddReference(Reference reference) { references_.push_back(std::move(reference)); }

 private:
  struct Made {
    TComponent* component;
    const DfmObject* object;
  };

  void ApplyProperties(TComponent& component, const DfmObject& object) {
    const PropertyTable<TComponent>& table = component.Properties();
    for (const DfmProperty& property : object.properties) {
      ReadContext context(*this, source_, object.name + "." + property.name, property.line);
      table.Apply(component, property, context);
    }
  }

  void Create(const DfmObject& object, TComponent& parent, const DfmObject& parentObject) {
    const ComponentFactory factory = FindComponentKind(object.kind);
    if (factory == nullptr) {
      Fail(object.line, "unknown component kind " + object.kind + " of " + object.name);
    }
    if (object.name == form_.Name() || Find(object.name) != nullptr) {
      Fail(object.line, "a second component named " + object.name);
    }
    TComponent& component = form_.Adopt(factory(form_));
    component.SetName(object.name);
    component.SetLoading(true);
    made_.push_back({&component, &object});
    if (!parent.InsertChild(component)) {
      Fail(object.line, parentObject.name + " (" + parentObject.kind + ") cannot hold " +
                            object.name + " (" + object.kind + ")");
    }
    ApplyProperties(component, object);
    for (const DfmObject& child : object.children) Create(child, component, object);
  }

  const Made* Find(std::string_view name) const {
    for (const Made& made : made_) {
      if (made.object->name == name) return &made;
    }
    return nullptr;
  }

  void ResolveReferences() {
    for (const Reference& reference : references_) {
      const Made* target = Find(reference.name);
      if (target == nullptr) {
        Fail(reference.line, reference.where + ": unknown component " + reference.name);
      }
      if (!reference.bind(*target->component)) {
        Fail(reference.line, reference.where + ": " + reference.name + " (" + target->object->kind +
                                 ") is not a " + std::string(reference.kind));
      }
    }
  }

  void BindFields(const DfmObject& root) {
    const std::string className(bindings_.className);
    std::set<std::string_view> fieldNames;
    for (const ComponentField& field : bindings_.fields) {
      fieldNames.insert(field.name);
      const Made* made = Find(field.name);
      if (made == nullptr) {
        Fail(root.line,
             className + "." + std::string(field.name) + " names no component of the description");
      }
      if (!field.bind(*made->component)) {
        Fail(made->object->line, className + "." + std::string(field.name) + " cannot hold " +
                                     made->object->name + " (" + made->object->kind + ")");
      }
    }
    for (const Made& made : made_) {
      if (fieldNames.count(made.object->name) == 0) {
        Fail(made.object->line, made.object->name + " has no field in " + className);
      }
    }
  }

  void CheckHandlersBound(const DfmObject& root) const {
    for (const auto& [name, handler] : bindings_.handlers) {
      if (bound_.count(name) == 0) {
        Fail(root.line, std::string(bindings_.className) + "." + name + " is bound to no event");
      }
    }
  }

  TComponent& form_;
  const FormBindings& bindings_;
  std::string_view source_;
  std::vector<Made> made_;
  std::vector<Reference> references_;
  std::set<std::string, std::less<>> bound_;
};

TNotifyEvent ReadContext::Handler(const DfmValue& value) {
  return builder_.FindHandler(Name(value), *this);
}

void ReadContext::Reference(const DfmValue& value, std::string_view kind,
                            std::function<bool(TComponent&)> bind) {
  builder_.AddReference({Name(value), kind, std::move(bind), Where(), line_});
}

}  // namespace

void BuildForm(TComponent& form, const FormBindings& bindings, std::string_view text,
               std::string_view sourceName) {
  Builder(form, bindings, sourceName).Build(ParseFormDescription(text, sourceName));
}

}  // namespace vcl
