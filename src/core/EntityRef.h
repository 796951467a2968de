#pragma once
// EntityRef<T>: a liveness-checked handle to a unit or house component whose
// class may be known only by a forward declaration where the handle is kept.
// The registry of the game core lists units and houses defined in higher
// layers; T needs to be complete only where a handle is made or read.
#include <algorithm>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hg {

template <class T>
class EntityRef {
 public:
  EntityRef() = default;
  EntityRef(std::nullptr_t) {}
  EntityRef(T* target) { Set(target); }

  /// The target, or nullptr once its destruction has taken effect (or when never set).
  T* Get() const { return static_cast<T*>(ref_.Get()); }
  /// The same as a plain component, readable where T is only declared.
  Component* GetComponent() const { return ref_.Get(); }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return static_cast<bool>(ref_); }
  /// Points at `target` (nullptr empties the handle).
  void Set(T* target) {
    Component* c = target;
    ref_.Set(c);
    identity_ = c;
  }
  void Reset() { Set(nullptr); }
  /// True when the handle was made from `target`, even after `target`'s
  /// destruction has taken effect (so a dying unit can find its own entry).
  bool Refers(const T* target) const { return target && identity_ == static_cast<const Component*>(target); }

 private:
  Ref<Component> ref_;
  const Component* identity_ = nullptr;  // compared only, never dereferenced
};

/// Removes the first entry made from `target`; false when there is none.
template <class T>
bool RemoveFirst(std::vector<EntityRef<T>>& list, const T* target) {
  auto it = std::find_if(list.begin(), list.end(), [target](const EntityRef<T>& e) { return e.Refers(target); });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace hg
