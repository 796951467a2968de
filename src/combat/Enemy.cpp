/*
 * Runs a night enemy from its walk to a rally spot, through the chase and the fight, to its death
 * or its vanishing at dawn. A contact with a warrior sets the target and the busy flag, Update
 * steers toward that target until it is within reach, and a routine then strikes until the target
 * is gone. The detecting trigger is switched off at the contact and back on only when the target
 * is found empty. Damage arrives from outside through GetDamage, which leads to the paid death,
 * while the day start event leads to the unpaid one.
 */
#include "combat/Enemy.h"

#include "core/GameEventFeed.h"

#include <string>

#include "combat/Warrior.h"
#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "core/Player.h"
#include "core/Saturating.h"
#include "interaction/VibrationManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextLabel.h"
#include "scenery/DefaultPositionComponent.h"
#include "scenery/HitFeedback.h"
#include "scenery/ShowEffectComponent.h"
#include "scenery/SkinLevels.h"

namespace hg {
namespace {

constexpr const char* kMarkerTag = "DefaultPositionEnemy";
constexpr const char* kWarriorTag = "Warrior";
constexpr float kEffectLifetime = 2;
constexpr double kStrikePeriod = 0.5;

}  // namespace

void Enemy::VisitFields(FieldVisitor& v) {
  v.Field("EnemyData", EnemyData);
  v.Field("skins", skins);
}

// The record is settled first because the other methods read it without a null check. Entering the
// registry's Enemies list here is what makes the enemy visible to towers and to warriors waiting
// at dawn for the list to empty.
void Enemy::Awake() {
  EnemyData.OrDefault("Enemy '" + Object().Name() + "'", "EnemyData record");
  warriorChecker.Set(Object().GetComponent<Collider>());
  if (!warriorChecker) Log::Warning("Enemy '" + Object().Name() + "' has no collision volume; it detects no warrior");
  for (const SceneObject* child : Node().Children()) {
    if (child->Tag() != kBodyTag) continue;
    body.Set(child->GetComponent<Collider>());
    if (!body) Log::Warning("Enemy '" + Object().Name() + "' has a child tagged \"EnemyBody\" without a collision volume");
    // Only the first tagged child counts, even when it has no volume.
    break;
  }
  agent.Set(Object().GetComponent<NavAgent>());
  if (!agent) Log::Warning("Enemy '" + Object().Name() + "' has no NavAgent; it cannot walk");
  // A single authored model drives its own animations (the skin rule only
  // applies to lists of two or more).
  anim.Set(Object().GetComponentInChildren<AnimDriver>());
  if (auto* hub = EventManager::Instance()) hub->onDayStart().Subscribe(this, &Enemy::DieWhenDayStart);
  if (auto* registry = EntitiesManager::Instance()) registry->Enemies.emplace_back(this);
  defaultPosition.Set(GetScene().FindWithTag(kMarkerTag));
  if (!defaultPosition || !defaultPosition->GetComponent<DefaultPositionComponent>()) {
    Log::Warning("Enemy '" + Object().Name() +
                 "' finds no object tagged \"DefaultPositionEnemy\" with a DefaultPositionComponent; it stays where it stands");
  }
}

Warrior* Enemy::Target() const { return target.Get(); }

// Maps a touched volume back to its enemy, so that a trigger and a body belonging to the same
// enemy give the same pointer.
Enemy* Enemy::OfVolume(const Collider& volume) {
  const SceneObject& object = volume.Object();
  if (object.Tag() == kTag) return object.GetComponent<Enemy>();
  if (object.Tag() != kBodyTag) return nullptr;
  SceneObject* parent = object.Node().Parent();
  Enemy* enemy = parent ? parent->GetComponent<Enemy>() : nullptr;
  // Only the body the enemy itself took: a stray tagged child is nobody's.
  return enemy && enemy->Body() == &volume ? enemy : nullptr;
}

bool Enemy::CanBeHit() const {
  const SceneObject& object = Object();
  if (!object.Alive() || object.DestroyRequested() || !object.ActiveInHierarchy()) return false;
  const Collider* checker = warriorChecker.Get();
  const Collider* own = body.Get();
  // Either volume is enough. While the enemy is engaged its trigger is off, so the body alone
  // keeps it hittable; an engaged enemy without a body cannot be hit by a blast.
  return (checker && checker->InWorld()) || (own && own->InWorld());
}

void Enemy::OnDestroy() {
  if (auto* hub = EventManager::Instance()) hub->onDayStart().Unsubscribe(this, &Enemy::DieWhenDayStart);
  if (auto* registry = EntitiesManager::Instance()) RemoveFirst(registry->Enemies, this);
}

void Enemy::SetData(std::shared_ptr<::hg::EnemyData> currentEnemyData) {
  if (!currentEnemyData) {
    Log::Warning("Enemy '" + Object().Name() + "' was handed no EnemyData record; it keeps its own");
  } else {
    EnemyData.Set(std::move(currentEnemyData));
  }
  // Runs even after a null record, so any call restores full hit points.
  InitData();
}

// Called from both SetData and Start, so hit points lost between the two are restored.
void Enemy::InitData() {
  if (NavAgent* a = agent.Get()) {
    a->SetSpeed(EnemyData->Speed);
    a->SetAngularSpeed(EnemyData->AngularSpeed);
  }
  healthPoints = EnemyData->HealthPoints;
  ShowSkinAtLevel(EnemyData->Level);
  if (auto* feedback = Object().GetComponent<HitFeedback>()) feedback->Reset(healthPoints);
}

void Enemy::ShowSkinAtLevel(int level) { SkinLevels::ShowUnitSkin(skins, level, anim); }

void Enemy::Start() {
  InitData();
  GoToDefaultPosition();
}

void Enemy::Fire(const char* trigger) {
  if (AnimDriver* a = anim.Get()) a->SetTrigger(trigger);
}

void Enemy::GoToDefaultPosition() {
  Fire("Run");
  const SceneObject* marker = defaultPosition.Get();
  const auto* spot = marker ? marker->GetComponent<DefaultPositionComponent>() : nullptr;
  // Without a usable marker the destination is the enemy's own position, which keeps it standing
  // there.
  currentTarget = spot ? spot->GetRandomPositionWithinRadius() : Node().Position();
  if (NavAgent* a = agent.Get()) a->SetDestination(currentTarget);
}

void Enemy::OnTriggerEnter(Collider& other) {
  // While a chase is on, further warriors are ignored and the first one stays the target.
  if (busy || other.Object().Tag() != kWarriorTag) return;
  if (NavAgent* a = agent.Get()) a->SetDestination(other.Node().Position());
  busy = true;
  if (Collider* checker = warriorChecker.Get()) checker->SetEnabled(false);
  // An object tagged "Warrior" without the component leaves the target empty;
  // the next frame sends the enemy back to its spot.
  target.Set(other.Object().GetComponent<Warrior>());
}

void Enemy::Update() {
  if (!busy) return;
  Warrior* warrior = target.Get();
  if (!warrior) {
    busy = false;
    if (Collider* checker = warriorChecker.Get()) checker->SetEnabled(true);
    GoToDefaultPosition();
    return;
  }
  const Vec3 at = warrior->Node().Position();
  if (NavAgent* a = agent.Get()) a->SetDestination(at);
  // Reach is inclusive: with DistanceToTarget 1, a distance of exactly 1 starts the fight.
  // Clearing busy afterwards ends the steering and keeps this branch from starting a second
  // routine on the next frame.
  if (Vec3::Distance(Node().Position(), at) <= EnemyData->DistanceToTarget) {
    StartFighting();
    busy = false;
  }
}

void Enemy::StartFighting() {
  Fire("Attack");
  StartRoutine(FightingRoutine());
}

// Strikes come before the wait, so the first has no delay of its own; with Damage 1 and a 0.5 s
// period a warrior loses 2 hit points per second. Distance is not checked again once the fight is
// on.
Routine Enemy::FightingRoutine() {
  for (;;) {
    // `target` is read afresh at every strike: a contact accepted during the
    // fight redirects this routine too.
    Warrior* warrior = target.Get();
    if (!warrior) {
      if (Collider* checker = warriorChecker.Get()) checker->SetEnabled(true);
      GoToDefaultPosition();
      co_return;
    }
    warrior->GetDamage(EnemyData->Damage);
    co_await WaitSeconds(kStrikePeriod);
  }
}

void Enemy::GetDamage(float damage, KillCause cause) {
  // Once the enemy has died (or vanished at dawn) its object is only waiting
  // for the end of the frame; later hits in that frame must not kill and pay
  // again.
  if (Object().DestroyRequested()) return;
  healthPoints -= damage;
  GameEventFeed::Emit(GetScene(), {GameEventKind::UnitHit, Node().Position(), "Enemy", SaturatingInt(damage)});
  if (auto* feedback = Object().GetComponent<HitFeedback>()) feedback->Hit(healthPoints);
  // With 10 hit points and hits of 4, the values run 6, 2, -2, and the third hit kills. Feedback
  // is given the negative value too.
  if (healthPoints <= 0) Die(cause);
}

void Enemy::Die(KillCause cause) {
  if (auto* vibration = VibrationManager::Instance()) vibration->Vibrate(true);
  const Vec3 at = Node().Position();
  ShowEffectComponent::Spawn(GetScene(), EnemyData->DieEffect.Get(), at, Quat::Identity(), kEffectLifetime);

  int reward = EnemyData->Money;
  const EntitiesManager* registry = EntitiesManager::Instance();
  // The sum saturates instead of overflowing. Money 1 with a smithy bonus of 2 pays 3, and the
  // same 3 goes into the event and the "+3" label; without a smithy the base amount stands.
  if (const auto* smithy = registry ? registry->Village.Smithy.Get() : nullptr) reward = SaturatingAdd(reward, smithy->additionalMoney);
  if (auto* player = Player::Instance()) player->IncreaseMoney(reward);
  GameEvent killed{GameEventKind::EnemyKilled, at, Object().Name(), reward};
  killed.cause = cause;
  GameEventFeed::Emit(GetScene(), killed);

  if (SceneObject* label =
          ShowEffectComponent::Spawn(GetScene(), EnemyData->PlusOneCoin.Get(), at, Quat::Identity(), kEffectLifetime)) {
    if (auto* text = label->GetComponentInChildren<TextLabel>(true)) text->SetText("+" + std::to_string(reward));
  }
  GetScene().Destroy(Object());
}

void Enemy::DieWhenDayStart() {
  // An enemy killed earlier in the dawn frame has already shown its effect, so it is skipped here.
  if (Object().DestroyRequested()) return;
  ShowEffectComponent::Spawn(GetScene(), EnemyData->DieEffect.Get(), Node().Position(), Quat::Identity(),
                             kEffectLifetime);
  GetScene().Destroy(Object());
}

}  // namespace hg
