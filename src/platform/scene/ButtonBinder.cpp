/*
 * Resolves a button's authored names in turn (object, component type, component on that object,
 * action) and then installs the click callback. The first name that fails adds one error and ends
 * the attempt, so a button reports at most one problem per Bind.
 */
#include "platform/scene/ButtonBinder.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/UiButton.h"

namespace hg {

void ButtonBinder::Bind(UiButton& b, const std::string& path, const Lookup& find) const {
  // No action means nothing to bind, not a mistake, even when a target or component is named.
  if (b.Binding().action.empty()) return;
  SceneObject* target = b.Binding().target.empty() ? &b.Object() : find(b.Binding().target);
  if (!target) {
    Error(path + "/clickTarget", "no object \"" + b.Binding().target + "\"");
    return;
  }
  const auto* type = registry_.FindComponent(b.Binding().component);
  if (!type) {
    Error(path + "/clickComponent", "unknown component type \"" + b.Binding().component + "\"");
    return;
  }
  Component* c = type->findOn(*target);
  if (!c) {
    Error(path + "/clickComponent", "object \"" + target->Name() + "\" has no " + b.Binding().component);
    return;
  }
  auto action = type->actions.find(b.Binding().action);
  if (action == type->actions.end()) {
    Error(path + "/clickAction", b.Binding().component + " has no action \"" + b.Binding().action + "\"");
    return;
  }
  // The callback holds its own copies of the reference and the function, so a click needs neither
  // this binder nor the registry.
  Ref<Component> ref(c);
  auto fn = action->second;
  b.BindClick([ref, fn] {
    if (Component* live = ref.Get()) fn(*live);
  });
}

void ButtonBinder::Error(const std::string& path, const std::string& problem) const {
  errors_.push_back(file_ + ": " + path + ": " + problem);
}

}  // namespace hg
