#pragma once
// The night-time defender. By day it sleeps (inactive); a citizen coming home
// at night wakes it and it walks to a random rally point around the marker
// tagged "DefaultPosition". It chases the first enemy that enters its trigger
// volume and, once within reach, hits it every 0.5 s until the enemy is gone.
// At dawn, once no enemy is left, it walks home, wakes one sleeping citizen
// and goes back to sleep. A fallen warrior is replaced by the main house.
// Health, damage and look are taken from the smithy at every activation.
#include <vector>

#include "combat/Enemy.h"
#include "combat/WarriorData.h"
#include "core/ShiftMember.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TuningAsset.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "scenery/AnimDriver.h"

namespace hg {

class Warrior : public Component, public ShiftMember {
 public:
  /// The tuning record (authored).
  TuningRef<::hg::WarriorData> WarriorData;

  /// One hit: health -= `damage`; at 0 or below the warrior dies (effect,
  /// replacement asked of the main house, by day one citizen woken, destroyed).
  /// A warrior already dying (destruction requested) ignores further hits.
  void GetDamage(float damage);
  /// Wakes a sleeping warrior (fresh health, damage and look from the smithy,
  /// detector on, no target) and sends it to a new rally point.
  void ActivateWarriorWhenNight();
  /// The smithy's new level: recorded only; look and bonuses follow at the
  /// next activation.
  void Upgrade(int lvl);
  /// The night shift's side of the hand-over: ActivateWarriorWhenNight.
  void WakeForShift() override { ActivateWarriorWhenNight(); }
  /// The smithy's announcement: Upgrade.
  void FollowHouseLevel(int level) override { Upgrade(level); }

  /// Current health.
  float HealthPoints() const { return healthPoints; }
  /// Damage per hit.
  float Damage() const { return damage; }
  /// The smithy level last applied or recorded.
  int Level() const { return level; }
  /// The animation driver of the visible skin, or nullptr.
  AnimDriver* Anim() const { return anim.Get(); }
  /// The enemy chased or fought, or nullptr (none, or destroyed).
  Enemy* Target() const { return target.Get(); }
  /// True while chasing, from detection until the fight starts.
  bool Busy() const { return busy; }
  /// The enemy detector (the object's first collision volume), or nullptr.
  Collider* EnemyChecker() const { return enemyChecker.Get(); }

  void VisitFields(FieldVisitor& v) override;
  /// Subscribes to day start and registers in the registry's Warriors list.
  void Awake() override;
  /// The activation steps: health, damage and look from the smithy.
  void OnEnable() override;
  /// Sets off for a rally point by night; by day it sleeps at once and wakes
  /// one sleeping citizen.
  void Start() override;
  /// At night: steers a chase and starts the fight within reach, or stops
  /// at the rally point ("Idle") once in reach. Idle by day.
  void Update() override;
  /// Detects enemies (tag "Enemy"): chases the first one, detector off.
  void OnTriggerEnter(Collider& other) override;
  void OnDestroy() override;

 private:
  void FindDefaultPosition();
  void Fire(const char* trigger);
  void GoToDefaultPosition();
  void DisactivateWarriorWhenDay();
  void DayStartEventHandler();
  void Die();
  void ShowSkinAtLevel(int _level);
  void SetCheckerEnabled(bool enabled);
  void StartFighting();
  Routine FightingRoutine();
  Routine DayStartRoutine();

  std::vector<Ref<SceneObject>> skins;
  Ref<Collider> enemyChecker;
  Ref<NavAgent> agent;
  Ref<AnimDriver> anim;
  Ref<SceneObject> defaultPosition;
  Vec3 currentTarget;
  Ref<Enemy> target;
  bool busy = false;
  float healthPoints = 0;
  float damage = 0;
  int level = 1;
  RoutineHandle fightRoutine;
};

}  // namespace hg
