#include "units/GameTree.h"

#include "core/EntitiesManager.h"
#include "interaction/VibrationManager.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "scenery/ShowEffectComponent.h"

namespace hg {
namespace {

constexpr float kEffectLifetime = 2;
constexpr float kMinRegrowSeconds = 20;
constexpr float kMaxRegrowSeconds = 30;
constexpr float kGrowSeconds = 0.5f;
constexpr float kGrowRate = 2;  // scale units per second on every axis

}  // namespace

void GameTree::VisitFields(FieldVisitor& v) {
  v.Field("TreeData", TreeData);
  v.Field("IsAvailable", IsAvailable);
  v.Field("visual", visual);
}

void GameTree::Awake() {
  if (auto* registry = EntitiesManager::Instance()) registry->Trees.emplace_back(this);
}

void GameTree::OnDestroy() {
  if (auto* registry = EntitiesManager::Instance()) RemoveFirst(registry->Trees, this);
}

void GameTree::CutDownTree() {
  if (TreeData) {
    ShowEffectComponent::Spawn(GetScene(), TreeData->DestroyEffect.Get(), Node().Position(), Quat::Identity(),
                               kEffectLifetime);
  }
  StartRoutine(SpawnWithDelay());
  if (SceneObject* v = visual.Get()) v->SetActive(false);
  if (auto* vibration = VibrationManager::Instance()) vibration->Vibrate(true);
}

Routine GameTree::SpawnWithDelay() {
  co_await WaitSeconds(Random::Range(kMinRegrowSeconds, kMaxRegrowSeconds));
  if (SceneObject* v = visual.Get()) v->SetActive(true);
  // Free from the moment the model reappears, while it is still growing.
  IsAvailable = true;
  StartRoutine(SpawnAnimation());
}

Routine GameTree::SpawnAnimation() {
  SceneObject* v = visual.Get();
  if (!v) co_return;
  const Vec3 s0 = v->Node().LocalScale();
  float t = 0;
  Vec3 s{0, 0, 0};
  // The growth is absolute (from zero at a fixed rate), then the authored
  // scale is put back; a model authored at another scale than 1 jumps to it.
  while (t < kGrowSeconds) {
    if (SceneObject* live = visual.Get()) live->Node().SetLocalScale(s);
    const float dt = DeltaTime();
    s += Vec3{kGrowRate * dt, kGrowRate * dt, kGrowRate * dt};
    t += dt;
    co_await NextFrame();
  }
  if (SceneObject* live = visual.Get()) live->Node().SetLocalScale(s0);
}

}  // namespace hg
