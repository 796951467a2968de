#include "scenery/ShowEffectComponent.h"

#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Scene.h"

namespace hg {

bool ShowEffectComponent::ShowEffect(const ObjectTemplate* effect, Vec3 position, Quat rotation, float destroyTime) {
  return Spawn(GetScene(), effect, position, rotation, destroyTime) != nullptr;
}

SceneObject* ShowEffectComponent::Spawn(Scene& scene, const ObjectTemplate* effect, Vec3 position, Quat rotation,
                                        float lifetime) {
  if (!effect) return nullptr;
  SceneObject& copy = effect->Instantiate(scene, position, rotation);
  // The scene owns the timer, so the copy outlives whoever spawned it.
  scene.Destroy(copy, lifetime);
  return &copy;
}

}  // namespace hg
