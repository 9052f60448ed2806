#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace vcl {

template <class Target>
class PropertyTable;

// The root of every object that can raise an event.
class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// What an event hands its handler: the object that raised it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A named part of a form. The owner keeps the components it adopts and
// destroys them with itself; the form description refers to them by name.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner) : owner_(owner) {}
  ~TComponent() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  TComponent* Owner() const { return owner_; }

  // Takes over `component`, which must have been created with this owner.
  TComponent& Adopt(std::unique_ptr<TComponent> component);
  TComponent* FindComponent(std::string_view name) const;
  const std::vector<std::unique_ptr<TComponent>>& Components() const { return components_; }
  void DestroyComponents();

  // The settings a form description may give this kind of component.
  virtual const PropertyTable<TComponent>& Properties() const;
  // Places `child`, described inside this component, under it; false when
  // this kind cannot hold that kind.
  virtual bool InsertChild(TComponent& child);
  // While a form description is being read into the component: arranging
  // controls waits until everything is read, so that positions relative to
  // the edges are taken from the sizes the description gives.
  bool Loading() const { return loading_; }
  void SetLoading(bool loading) { loading_ = loading; }
  // Runs once the whole form description has been read and every reference
  // in it resolved.
  virtual void Loaded() {}

  // The widget that keeps this component's Qt objects alive: the window of
  // the form that owns it.
  virtual QWidget* HostWidget() const;

 private:
  TComponent* owner_;
  std::string name_;
  bool loading_ = false;
  std::vector<std::unique_ptr<TComponent>> components_;
};

}  // namespace vcl
