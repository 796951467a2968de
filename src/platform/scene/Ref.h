#pragma once
// Ref<T>: a liveness-checked handle to a scene object or component. It tests
// as absent once what it points to has been destroyed, and can be authored as
// a field (a path to an object in the scene file).
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentCast.h"
#include "platform/scene/Liveness.h"
#include "platform/scene/TypeName.h"

namespace hg {

class SceneObject;
class Component;
class TuningAsset;
class ObjectTemplate;

/// What an authored reference field points at, so the loader knows how to resolve it.
enum class RefKind { Object, Component, Tuning, Template };

/// Base of every reference field; the content loader binds it by path or name.
class RefSlot {
 public:
  virtual ~RefSlot() = default;
  virtual RefKind Kind() const = 0;
  /// Name of the referenced type, for messages ("TextLabel").
  virtual std::string TargetTypeName() const = 0;
  /// Binds to `object` (Object kind) or to its component of the target type
  /// (Component kind); false when the object carries none.
  virtual bool BindObject(SceneObject* /*object*/) { return false; }
  /// Binds a tuning record; false when it is not of the target type.
  virtual bool BindTuning(const std::shared_ptr<TuningAsset>& /*record*/) { return false; }
  virtual bool BindTemplate(const std::shared_ptr<ObjectTemplate>& /*tmpl*/) { return false; }
  /// Clears the reference.
  virtual void Reset() = 0;
};

/// The components of an object (defined with SceneObject).
size_t ComponentCountOf(const SceneObject& object);
Component* ComponentAt(const SceneObject& object, size_t index);

/// The first component of type T on `object`, or nullptr.
template <class T>
T* FindComponentOn(SceneObject* object) {
  if (!object) return nullptr;
  for (size_t i = 0, n = ComponentCountOf(*object); i < n; ++i) {
    if (auto* t = ComponentCast::To<T>(ComponentAt(*object, i))) return t;
  }
  return nullptr;
}
std::weak_ptr<LifeToken> WeakTokenOf(const SceneObject& object);
std::weak_ptr<LifeToken> WeakTokenOf(const Component& component);

template <class T>
class Ref final : public RefSlot {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Set(target); }
  Ref(T& target) { Set(&target); }

  /// The target, or nullptr once it has been destroyed (or was never set).
  T* Get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }

  void Set(T* target) {
    ptr_ = target;
    token_ = target ? WeakTokenOf(*target) : std::weak_ptr<LifeToken>();
  }

  RefKind Kind() const override {
    if constexpr (std::is_same_v<T, SceneObject>) {
      return RefKind::Object;
    } else {
      return RefKind::Component;
    }
  }
  std::string TargetTypeName() const override { return TypeNameOf<T>(); }
  bool BindObject(SceneObject* object) override {
    if constexpr (std::is_same_v<T, SceneObject>) {
      Set(object);
      return object != nullptr;
    } else {
      T* c = FindComponentOn<T>(object);
      Set(c);
      return c != nullptr;
    }
  }
  void Reset() override { Set(nullptr); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> token_;
};

}  // namespace hg
