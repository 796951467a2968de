#pragma once
// An authored reference to the coloured component (a sprite, anything that
// implements IColoured) on an object, so its alpha can be faded.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/IColoured.h"

namespace hg {

class ColouredRef final : public RefSlot {
 public:
  ColouredRef() = default;
  /// Refers to `c`, which must be a scene component (nullptr empties it).
  explicit ColouredRef(IColoured* c) { Set(c); }

  /// The coloured component, or nullptr once destroyed or when never set.
  IColoured* Get() const { return ref_ ? coloured_ : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  void Set(IColoured* c) {
    auto* component = dynamic_cast<Component*>(c);
    coloured_ = component ? c : nullptr;
    ref_.Set(component);
  }

  RefKind Kind() const override { return RefKind::Component; }
  std::string TargetTypeName() const override { return "SpriteView"; }
  bool BindObject(SceneObject* object) override;
  void Reset() override { Set(nullptr); }

 private:
  Ref<Component> ref_;
  IColoured* coloured_ = nullptr;  // the same object as ref_; read only while ref_ lives
};

}  // namespace hg
