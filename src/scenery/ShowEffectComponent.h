#pragma once
// Short-lived visual effects: a template copied into the scene that removes
// itself after a set time.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace hg {

class ObjectTemplate;
class Scene;
class SceneObject;

class ShowEffectComponent : public Component {
 public:
  /// Copies `effect` at `position`/`rotation` and destroys the copy
  /// `destroyTime` seconds of game time later (at the end of this frame when
  /// 0 or less). False, and nothing spawned, when `effect` is absent.
  bool ShowEffect(const ObjectTemplate* effect, Vec3 position, Quat rotation, float destroyTime);

  /// The same without a component: the copy (lives `lifetime` seconds), or
  /// nullptr when `effect` is absent. Units use it for cut, death and reward effects.
  static SceneObject* Spawn(Scene& scene, const ObjectTemplate* effect, Vec3 position, Quat rotation, float lifetime);
};

}  // namespace hg
