#include "combat/Tower.h"

#include "core/GameEventFeed.h"

#include <memory>
#include <string>

#include "combat/Cannonball.h"
#include "combat/Enemy.h"
#include "core/EntitiesManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/tween/TweenSystem.h"

namespace hg {
namespace {

constexpr float kFireEffectLifetime = 1;

}  // namespace

void Tower::VisitFields(FieldVisitor& v) {
  v.Field("TowerData", TowerData);
  v.Field("head", head);
  v.Field("firePosition", firePosition);
}

SceneNode* Tower::FindNearestEnemy() const {
  const EntitiesManager* registry = EntitiesManager::Instance();
  if (!registry || registry->Enemies.empty()) return nullptr;
  const auto& enemies = registry->Enemies;
  return NearestEnemy(*registry, [&](size_t i) -> std::optional<Vec3> {
    const Enemy* enemy = enemies[i].Get();
    return enemy ? std::optional(enemy->Node().Position()) : std::nullopt;
  });
}

template <class PositionOf>
SceneNode* Tower::NearestEnemy(const EntitiesManager& registry, PositionOf positionOf) const {
  const auto& enemies = registry.Enemies;
  const auto index = NearestInRange(
      Node().Position(), enemies.size(), positionOf,
      // An enemy no blast can damage (dying, or with every volume off) is no
      // target: a shot at it would be wasted on the enemy beside it.
      [&](size_t i) { return enemies[i].Get()->CanBeHit(); }, TowerData->AttackRadius);
  return index ? &enemies[*index]->Node() : nullptr;
}

void Tower::Awake() {
  TowerData.OrDefault("Tower '" + Object().Name() + "'", "TowerData record");
  if (!head) Log::Warning("Tower '" + Object().Name() + "' has no head; it does not turn");
  if (!firePosition) Log::Warning("Tower '" + Object().Name() + "' has no firePosition; it fires from its own position");
  if (!TowerData->CannonballTemplate) Log::Warning("Tower '" + Object().Name() + "' has no CannonballTemplate; it cannot fire");
  if (!(TowerData->FireDelay > 0)) {
    Log::Warning("Tower '" + Object().Name() + "' has a FireDelay of " + std::to_string(TowerData->FireDelay) +
                 " s, not a positive number of seconds");
  }
}

void Tower::OnEnable() { fireRoutine_ = StartRoutine(FireRoutine()); }

void Tower::OnDisable() { StopRoutine(fireRoutine_); }

void Tower::FixedUpdate() { RotateHead(); }

void Tower::RotateHead() {
  const EntitiesManager* registry = EntitiesManager::Instance();
  if (!head || !registry || registry->Enemies.empty()) return;
  // The same answer as FindNearestEnemy: where the enemies stood when the
  // step began is where they stand through its FixedUpdate.
  const auto& positions = registry->EnemyPositionsInStep(GetScene().Time().fixedStep);
  SceneNode* target = NearestEnemy(*registry, [&](size_t i) { return positions[i]; });
  if (!target) return;
  // Turns already under way are left to finish; the latest one started wins
  // each frame.
  TweenSystem::Of(GetScene()).LookAtY(*head, target->Position(), TowerData->HeadRotationSmoothness);
}

bool Tower::AnyEnemy() const {
  const EntitiesManager* registry = EntitiesManager::Instance();
  return registry && !registry->Enemies.empty();
}

Routine Tower::FireRoutine() {
  for (;;) {
    if (!AnyEnemy()) {
      co_await NextFrame();
      continue;
    }
    co_await WaitSeconds(TowerData->FireDelay);
    Fire();
  }
}

void Tower::Fire() {
  SceneNode* target = FindNearestEnemy();
  if (!target || !TowerData->CannonballTemplate) return;
  Scene& scene = GetScene();
  const SceneNode& muzzle = firePosition ? firePosition->Node() : Node();
  // Copied straight at the muzzle (Fire places it there anyway), so its
  // volume never enters the world at the template's own placement.
  SceneObject& ball = TowerData->CannonballTemplate->Instantiate(scene, muzzle.Position(), muzzle.Rotation());
  if (Cannonball* cannonball = ball.GetComponent<Cannonball>()) {
    cannonball->Fire(muzzle, *target);
  } else {
    Log::Warning("Cannonball template '" + TowerData->CannonballTemplate->Name() +
                 "' has no Cannonball component; the copy is removed");
    scene.Destroy(ball);
  }
  GameEventFeed::Emit(scene, {GameEventKind::CannonFired, muzzle.Position(), Object().Name()});
  if (TowerData->FireEffect) {
    SceneObject& effect = TowerData->FireEffect->Instantiate(scene, muzzle.Position(), muzzle.Rotation());
    scene.Destroy(effect, kFireEffectLifetime);
  }
}

}  // namespace hg
