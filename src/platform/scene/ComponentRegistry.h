#pragma once
// The component and tuning types content may name, with their factories and
// the operations a button may be bound to at design time.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class ComponentRegistry {
 public:
  struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::function<Component*(SceneObject&)> findOn;  // first component of this type on an object
    std::map<std::string, std::function<void(Component&)>, std::less<>> actions;

    /// Declares `method` bindable by name from content (buttons).
    template <class T>
    ComponentType& Action(std::string actionName, void (T::*method)()) {
      actions[std::move(actionName)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
      return *this;
    }
  };
  struct TuningType {
    std::string name;
    std::function<std::shared_ptr<TuningAsset>()> create;
  };

  /// The registry every host and test uses.
  static ComponentRegistry& Global();

  template <class T>
  ComponentType& Add(std::string name) {
    auto& t = components_[name];
    t.name = name;
    t.create = [] { return std::make_unique<T>(); };
    t.findOn = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
    names_.insert_or_assign(std::type_index(typeid(T)), name);
    return t;
  }
  template <class T>
  TuningType& AddTuning(std::string name) {
    auto& t = tunings_[name];
    t.name = name;
    t.create = [] { return std::make_shared<T>(); };
    return t;
  }
  const ComponentType* FindComponent(std::string_view name) const;
  const TuningType* FindTuning(std::string_view name) const;
  /// The registered name of `c`'s type (exact type match), or its class name.
  std::string NameOf(const Component& c) const;

 private:
  std::map<std::string, ComponentType, std::less<>> components_;
  std::map<std::string, TuningType, std::less<>> tunings_;
  std::map<std::type_index, std::string> names_;  // exact class -> registered name
};

}  // namespace hg
