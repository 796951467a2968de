#pragma once
// An object of the scene: name, tag, own active flag, one node and attached
// components. The scene owns objects; everyone else holds Ref<SceneObject>.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/ComponentCast.h"
#include "platform/scene/Liveness.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"

namespace hg {

class Component;
class Scene;

// Starts on a cache line: with the scene, name and tag before it, the part of
// the node every world placement reads fills the object's second line.
class alignas(64) SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& GetScene() const { return scene_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  SceneNode& Node() { return node_; }
  const SceneNode& Node() const { return node_; }

  /// The object's own flag.
  bool ActiveSelf() const { return activeSelf_; }
  /// Own flag and every ancestor's.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Sets the own flag; activation runs creation/enable steps, deactivation
  /// runs disable steps and ends the Routines of the objects it hides.
  void SetActive(bool active);
  /// False once destruction has taken effect.
  bool Alive() const { return liveness_.Alive(); }
  /// True once a destruction has been requested (it takes effect later).
  bool DestroyRequested() const { return destroyRequested_; }
  /// Survives scene changes (kept for hosts that reload scenes).
  void MarkDontDestroyOnLoad() { dontDestroyOnLoad_ = true; }
  bool DontDestroyOnLoad() const { return dontDestroyOnLoad_; }

  /// Adds a component of type T constructed from `args`; creation steps run
  /// when the object is awakened by the scene (at once if it already was).
  template <class T, class... A>
  T& AddComponent(A&&... args);
  /// Takes ownership of an already constructed component (content loader).
  Component& AddComponent(std::unique_ptr<Component> component);

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// First component of type T on this object, or nullptr.
  template <class T>
  T* GetComponent() const;
  /// First component of type T on this object or its descendants (depth first,
  /// this object first), including inactive ones when includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// First descendant (depth first) named `name`, or nullptr.
  SceneObject* FindDescendant(std::string_view name) const;

  std::weak_ptr<LifeToken> WeakToken() const { return liveness_.Weak(); }

 private:
  friend class Scene;
  friend class ComponentIndex;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  Scene& scene_;
  std::string name_;
  std::string tag_;
  SceneNode node_;
  std::vector<std::unique_ptr<Component>> components_;
  Liveness liveness_;
  unsigned long long sceneOrder_ = 0;  // creation order within the scene
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool constructing_ = true;  // created, not yet handed to Scene::Awaken
  bool awakened_ = false;     // creation steps have run on this object
  bool destroyRequested_ = false;
  bool dontDestroyOnLoad_ = false;
};

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_) {
    if (auto* t = ComponentCast::To<T>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
void SceneObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!includeInactive && !activeInHierarchy_) return;
  for (const auto& c : components_) {
    if (auto* t = ComponentCast::To<T>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (SceneObject* child : node_.Children()) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

}  // namespace hg
