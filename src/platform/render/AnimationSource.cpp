/*
 * Finds the component that drives a model's animation by walking from its object up through the
 * parents, then reads the trigger from it on demand. The first match in an object's component
 * order wins.
 */
#include "platform/render/AnimationSource.h"

#include "platform/scene/Animated.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace hg {

AnimationSource AnimationSource::Find(const SceneObject& object) {
  // The nearest driver up the chain (a skin's driver animates its models).
  for (const SceneObject* o = &object; o; o = o->Node().Parent()) {
    for (const auto& c : o->Components()) {
      if (const auto* a = dynamic_cast<const Animated*>(c.get())) {
        AnimationSource s;
        s.component_ = Ref<Component>(c.get());
        s.animated_ = a;
        return s;
      }
    }
  }
  return {};
}

std::optional<AnimationSource::State> AnimationSource::Read() const {
  Component* c = component_.Get();
  // The raw pointer cannot tell that its component is gone, so the Ref is asked first.
  if (!c || !animated_) return std::nullopt;
  return State{animated_->CurrentTrigger(), animated_->TriggerCount()};
}

}  // namespace hg
