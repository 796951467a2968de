#include "combat/Warrior.h"

#include "core/GameEventFeed.h"

#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Saturating.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenSystem.h"
#include "scenery/AnimDriver.h"
#include "scenery/DefaultPositionComponent.h"
#include "scenery/HitFeedback.h"
#include "scenery/ShowEffectComponent.h"
#include "scenery/SkinLevels.h"

namespace hg {
namespace {

constexpr const char* kRallyTag = "DefaultPosition";
constexpr const char* kEnemyTag = "Enemy";
constexpr float kEffectLifetime = 2;
constexpr float kReplacementDelay = 0.1f;
constexpr double kHitPeriod = 0.5;
constexpr float kTurnSeconds = 0.5f;

bool IsDay() {
  const Game* game = Game::Instance();
  return !game || game->DayIsNow();
}

bool EnemiesLeft() {
  const EntitiesManager* registry = EntitiesManager::Instance();
  return registry && !registry->Enemies.empty();
}

// At most one: the first sleeping citizen in registry order.
void WakeOneCitizen() {
  const EntitiesManager* registry = EntitiesManager::Instance();
  if (registry) registry->WakeOneCitizen();
}

}  // namespace

void Warrior::VisitFields(FieldVisitor& v) {
  v.Field("WarriorData", WarriorData);
  v.Field("skins", skins);
}

void Warrior::Awake() {
  WarriorData.OrDefault("Warrior '" + Object().Name() + "'", "WarriorData record");
  // Looked up here too, so a warrior woken before its first frame can walk
  // and detect.
  enemyChecker.Set(Object().GetComponent<Collider>());
  agent.Set(Object().GetComponent<NavAgent>());
  if (NavAgent* a = agent.Get()) {
    a->SetSpeed(WarriorData->Speed);
    a->SetAngularSpeed(WarriorData->AngularSpeed);
  } else {
    Log::Warning("Warrior '" + Object().Name() + "' has no NavAgent; it cannot walk");
  }
  anim.Set(Object().GetComponentInChildren<AnimDriver>());
  if (auto* hub = EventManager::Instance()) hub->onDayStart().Subscribe(this, &Warrior::DayStartEventHandler);
  if (auto* registry = EntitiesManager::Instance()) registry->Warriors.emplace_back(this);
}

void Warrior::OnDestroy() {
  if (auto* hub = EventManager::Instance()) hub->onDayStart().Unsubscribe(this, &Warrior::DayStartEventHandler);
  if (auto* registry = EntitiesManager::Instance()) RemoveFirst(registry->Warriors, this);
}

void Warrior::OnEnable() {
  // Every night starts at full health with the smithy's bonuses of the moment.
  healthPoints = WarriorData->HealthPoints;
  damage = WarriorData->Damage;
  const EntitiesManager* registry = EntitiesManager::Instance();
  const auto* smithy = registry ? registry->Village.Smithy.Get() : nullptr;
  if (smithy) {
    healthPoints += static_cast<float>(smithy->additionalHP);
    damage += static_cast<float>(smithy->additionalStrength);
  }
  level = smithy ? smithy->level : 1;
  ShowSkinAtLevel(level);
  if (auto* feedback = Object().GetComponent<HitFeedback>()) feedback->Reset(healthPoints);
}

void Warrior::Start() {
  enemyChecker.Set(Object().GetComponent<Collider>());
  agent.Set(Object().GetComponent<NavAgent>());
  if (NavAgent* a = agent.Get()) {
    a->SetSpeed(WarriorData->Speed);
    a->SetAngularSpeed(WarriorData->AngularSpeed);
  }
  FindDefaultPosition();
  GoToDefaultPosition();
  if (IsDay()) {
    // Going to sleep by day takes a citizen's place, as coming home does: a
    // warrior replaced at the turn of dawn never walks home, and the citizen
    // its predecessor would have woken would otherwise sleep for good.
    DisactivateWarriorWhenDay();
    WakeOneCitizen();
  } else {
    ActivateWarriorWhenNight();
  }
}

void Warrior::FindDefaultPosition() {
  if (defaultPosition) return;
  defaultPosition.Set(GetScene().FindWithTag(kRallyTag));
  if (!defaultPosition || !defaultPosition->GetComponent<DefaultPositionComponent>()) {
    Log::Warning("Warrior '" + Object().Name() +
                 "' finds no object tagged \"DefaultPosition\" with a DefaultPositionComponent; it rallies where it stands");
  }
}

void Warrior::ShowSkinAtLevel(int _level) { SkinLevels::ShowUnitSkin(skins, _level, anim); }

void Warrior::Fire(const char* trigger) {
  if (AnimDriver* a = anim.Get()) a->SetTrigger(trigger);
}

void Warrior::GoToDefaultPosition() {
  NavAgent* a = agent.Get();
  if (a) a->SetStopped(false);
  Fire("Run");
  FindDefaultPosition();
  const SceneObject* marker = defaultPosition.Get();
  const auto* rally = marker ? marker->GetComponent<DefaultPositionComponent>() : nullptr;
  currentTarget = rally ? rally->GetRandomPositionWithinRadius() : Node().Position();
  if (a) a->SetDestination(currentTarget);
}

void Warrior::ActivateWarriorWhenNight() {
  Object().SetActive(true);
  // A warrior sent to sleep in the middle of a fight (its routine ended with
  // the deactivation) would otherwise wake blind, its detector still off.
  busy = false;
  target.Set(nullptr);
  SetCheckerEnabled(true);
  GoToDefaultPosition();
}

void Warrior::SetCheckerEnabled(bool enabled) {
  if (Collider* checker = enemyChecker.Get()) checker->SetEnabled(enabled);
}

void Warrior::DisactivateWarriorWhenDay() { Object().SetActive(false); }

void Warrior::Upgrade(int lvl) { level = lvl; }

void Warrior::Update() {
  if (IsDay()) return;
  NavAgent* a = agent.Get();
  const float reach = WarriorData->DistanceToTarget;
  if (busy) {
    Enemy* enemy = target.Get();
    if (!enemy) {
      busy = false;
      SetCheckerEnabled(true);
      GoToDefaultPosition();
      return;
    }
    const Vec3 at = enemy->Node().Position();
    // A warrior that stopped at its rally point keeps the flag: it holds its
    // ground and fights once the enemy comes within reach.
    if (a) a->SetDestination(at);
    if (Vec3::Distance(Node().Position(), at) <= reach) {
      TweenSystem::Of(GetScene()).LookAtY(Object(), at, kTurnSeconds);
      StartFighting();
      busy = false;
      if (a) a->SetStopped(true);
    }
    return;
  }
  if (!a || a->IsStopped()) return;
  if (Vec3::Distance(Node().Position(), currentTarget) <= reach) {
    a->SetStopped(true);
    Fire("Idle");
  }
}

void Warrior::OnTriggerEnter(Collider& other) {
  if (other.Object().Tag() != kEnemyTag) return;
  if (NavAgent* a = agent.Get()) a->SetDestination(other.Node().Position());
  busy = true;
  SetCheckerEnabled(false);
  // An object tagged "Enemy" without the component leaves the target empty;
  // the next night frame sends the warrior back to a rally point.
  target.Set(other.Object().GetComponent<Enemy>());
}

void Warrior::StartFighting() {
  Fire("Attack");
  fightRoutine = StartRoutine(FightingRoutine());
}

Routine Warrior::FightingRoutine() {
  for (;;) {
    Enemy* enemy = target.Get();
    if (!enemy) {
      SetCheckerEnabled(true);
      if (!IsDay() || EnemiesLeft()) GoToDefaultPosition();
      co_return;
    }
    // Whatever the distance: the enemy is hit until it is gone.
    enemy->GetDamage(damage, KillCause::Warrior);
    co_await WaitSeconds(kHitPeriod);
  }
}

void Warrior::GetDamage(float amount) {
  // Dead already, waiting for the end of the frame: a second death would show
  // a second effect, ask for a second replacement and wake a second citizen.
  if (Object().DestroyRequested()) return;
  healthPoints -= amount;
  GameEventFeed::Emit(GetScene(), {GameEventKind::UnitHit, Node().Position(), "Warrior", SaturatingInt(amount)});
  if (auto* feedback = Object().GetComponent<HitFeedback>()) feedback->Hit(healthPoints);
  if (healthPoints <= 0) Die();
}

void Warrior::Die() {
  GameEventFeed::Emit(GetScene(), {GameEventKind::WarriorKilled, Node().Position(), Object().Name()});
  ShowEffectComponent::Spawn(GetScene(), WarriorData->DieEffect.Get(), Node().Position(), Quat::Identity(),
                             kEffectLifetime);
  const EntitiesManager* registry = EntitiesManager::Instance();
  // The main house answers with a fresh warrior after the delay.
  if (registry) registry->Village.WarriorReplacementAsked.Raise(kReplacementDelay);
  if (IsDay()) WakeOneCitizen();
  GetScene().Destroy(Object());
}

void Warrior::DayStartEventHandler() {
  // A sleeping warrior has nothing to do at dawn (and routines need an active object).
  if (!Object().ActiveInHierarchy()) return;
  StartRoutine(DayStartRoutine());
}

Routine Warrior::DayStartRoutine() {
  // Home in the first frame without enemies, the dawn frame itself included.
  if (EnemiesLeft()) co_await WaitWhile(EnemiesLeft);

  const EntitiesManager* registry = EntitiesManager::Instance();
  SceneObject* homeObject = registry ? registry->Village.Home() : nullptr;
  if (homeObject) {
    Ref<SceneObject> home(homeObject);
    if (NavAgent* a = agent.Get()) {
      a->SetStopped(false);
      a->SetDestination(home->Node().Position());
    }
    Fire("Run");
    const float reach = WarriorData->DistanceToTarget;
    // A named awaiter: GCC 12 destroys a capturing lambda temporary inside a
    // co_await expression twice (here it would release `home` twice).
    WaitUntil arrived([this, home, reach] {
      // A home that disappears on the way counts as reached.
      return !home || Vec3::Distance(Node().Position(), home->Node().Position()) <= reach;
    });
    co_await arrived;
  } else {
    Log::Warning("Warrior '" + Object().Name() + "' has no main house to walk home to; it sleeps where it stands");
  }
  WakeOneCitizen();
  DisactivateWarriorWhenDay();
}

}  // namespace hg
