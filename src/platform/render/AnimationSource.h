#pragma once
// Where a drawn model's animation comes from: the nearest Animated driver on
// its object or an ancestor (the game's AnimDriver implements it, so the
// engine needs none of the game's types). Found once per model, read every
// frame.
#include <optional>
#include <string>

#include "platform/scene/Ref.h"

namespace hg {

class Animated;
class Component;
class SceneObject;

class AnimationSource {
 public:
  struct State {
    std::string trigger;
    int count = 0;
  };

  /// Looks for the driver of `object`'s model; an empty source when none.
  static AnimationSource Find(const SceneObject& object);
  /// The driver's current trigger, or nothing once it is gone (or never was).
  std::optional<State> Read() const;
  explicit operator bool() const { return component_.Get() != nullptr; }

 private:
  Ref<Component> component_;
  const Animated* animated_ = nullptr;  // the same object as component_, when it implements Animated
};

}  // namespace hg
