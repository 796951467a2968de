/*
 * Records changes to an object's active flag and components, then reports them to the scene, which
 * runs the steps that follow.
 */
#include "platform/scene/SceneObject.h"

#include <cassert>

#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

namespace hg {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), node_(*this) {}

SceneObject::~SceneObject() = default;

std::weak_ptr<LifeToken> WeakTokenOf(const SceneObject& object) { return object.WeakToken(); }

size_t ComponentCountOf(const SceneObject& object) { return object.Components().size(); }
// The index must be below ComponentCountOf; it is not checked.
Component* ComponentAt(const SceneObject& object, size_t index) { return object.Components()[index].get(); }

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_.OnActiveChanged(*this);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
  assert(component && "AddComponent needs a component");
  Component& ref = *component;
  // Set before the scene is told, because on an awakened object the creation steps run inside
  // AttachComponent and may use the owner.
  ref.object_ = this;
  components_.push_back(std::move(component));
  scene_.AttachComponent(*this, ref);
  return ref;
}

SceneObject* SceneObject::FindDescendant(std::string_view name) const {
  for (SceneObject* child : node_.Children()) {
    // A dead child is not returned, yet its descendants are still searched. A match below the
    // first child wins over the second child itself.
    if (child->Alive() && child->Name() == name) return child;
    if (SceneObject* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

}  // namespace hg
