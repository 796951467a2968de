#include "units/Citizen.h"

#include "core/GameEventFeed.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Player.h"
#include "core/Saturating.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextLabel.h"
#include "platform/nav/NavAgent.h"
#include "platform/tween/TweenSystem.h"
#include "scenery/AnimDriver.h"
#include "scenery/ShowEffectComponent.h"
#include "scenery/SkinLevels.h"
#include "units/GameTree.h"

namespace hg {
namespace {

constexpr float kTurnSeconds = 0.5f;
constexpr float kMarkerLifetime = 2;
constexpr float kRetrySeconds = 5;
// Every wait ends a little after its nominal time, so the animation it
// stands for has finished.
constexpr float kWaitMargin = 0.05f;

bool IsDay() {
  // Without the clock (a design-time fault, already warned about) the village works as by day.
  const Game* game = Game::Instance();
  return !game || game->DayIsNow();
}

}  // namespace

void Citizen::VisitFields(FieldVisitor& v) {
  v.Field("CitizenData", CitizenData);
  v.Field("skins", skins);
}

void Citizen::Awake() {
  CitizenData.OrDefault("Citizen '" + Object().Name() + "'", "CitizenData record");
  // The agent is set up here as well as before the first frame, so a citizen
  // woken before its first frame walks with its own speeds.
  agent.Set(Object().GetComponent<NavAgent>());
  if (NavAgent* a = agent.Get()) {
    a->SetSpeed(CitizenData->Speed);
    a->SetAngularSpeed(CitizenData->AngularSpeed);
  } else {
    Log::Warning("Citizen '" + Object().Name() + "' has no NavAgent; it cannot walk");
  }
  // A single authored model drives its own animations (the skin rule only
  // applies to lists of two or more).
  anim.Set(Object().GetComponentInChildren<AnimDriver>());
  if (auto* hub = EventManager::Instance()) hub->onNightStart().Subscribe(this, &Citizen::NightStartEventHandler);
  if (auto* registry = EntitiesManager::Instance()) registry->Citizens.emplace_back(this);
}

void Citizen::OnDestroy() {
  if (auto* hub = EventManager::Instance()) hub->onNightStart().Unsubscribe(this, &Citizen::NightStartEventHandler);
  if (auto* registry = EntitiesManager::Instance()) RemoveFirst(registry->Citizens, this);
}

void Citizen::Start() {
  agent.Set(Object().GetComponent<NavAgent>());
  if (NavAgent* a = agent.Get()) {
    a->SetSpeed(CitizenData->Speed);
    a->SetAngularSpeed(CitizenData->AngularSpeed);
  }
  const EntitiesManager* registry = EntitiesManager::Instance();
  const auto* sawmill = registry ? registry->Village.Sawmill.Get() : nullptr;
  level = sawmill ? sawmill->level : 1;
  ShowSkinAtLevel(level);
  // Woken before its first frame (content that starts it asleep): it already works.
  if (cycle_.Running()) return;
  if (IsDay()) {
    ActivateCitizenWhenDay();
  } else {
    DisactivateCitizenWhenNight();
  }
}

void Citizen::ActivateCitizenWhenDay() {
  Object().SetActive(true);
  if (iNeedToUpgrade) {
    ShowSkinAtLevel(level);
    iNeedToUpgrade = false;
  }
  StartCycle();
}

void Citizen::DisactivateCitizenWhenNight() { Object().SetActive(false); }

void Citizen::StartCycle() {
  // One cycle at a time: a second one would reserve a second tree.
  if (cycle_.Running()) return;
  cycle_ = StartRoutine(DailyCycle());
}

void Citizen::Upgrade(int lvl) {
  level = lvl;
  iNeedToUpgrade = true;
  if (IsDay() && Object().ActiveInHierarchy()) NightStartEventHandler();
}

void Citizen::NightStartEventHandler() {
  StopAllRoutines();
  ReleaseCurrentTree();
  GoToMainHouse();
}

void Citizen::ShowSkinAtLevel(int _level) { SkinLevels::ShowUnitSkin(skins, _level, anim); }

void Citizen::Fire(const char* trigger) {
  if (AnimDriver* a = anim.Get()) a->SetTrigger(trigger);
}

void Citizen::MoveToTarget(Vec3 target) {
  NavAgent* a = agent.Get();
  if (a) a->SetStopped(false);
  Fire("Run");
  if (a) a->SetDestination(target);
  canRun = true;
}

void Citizen::GoToTree(GameTree& tree) {
  tree.IsAvailable = false;  // the reservation: no other citizen picks it now
  currentTarget.Set(&tree.Object());
  distanceToCurrentTarget = CitizenData->DistanceToTree;
  MoveToTarget(tree.Node().Position());
}

void Citizen::GoToMainHouse() {
  const EntitiesManager* registry = EntitiesManager::Instance();
  SceneObject* home = registry ? registry->Village.Home() : nullptr;
  if (!home) {
    Log::Warning("Citizen '" + Object().Name() + "' has no main house to walk home to");
    currentTarget.Set(nullptr);
    canRun = false;
    return;
  }
  currentTarget.Set(home);
  distanceToCurrentTarget = CitizenData->DistanceToMainHouse;
  MoveToTarget(home->Node().Position());
}

void Citizen::PutWood() {
  if (NavAgent* a = agent.Get()) a->SetStopped(true);
  Fire("Put");
  GameEventFeed::Emit(GetScene(), {GameEventKind::WoodDelivered, Node().Position(), Object().Name()});
  Log::Info("Put wood");
}

bool Citizen::CheckDistanceToCurrentTarget() const {
  const SceneObject* target = currentTarget.Get();
  if (!target) return false;
  return Vec3::Distance(Node().Position(), target->Node().Position()) <= distanceToCurrentTarget;
}

GameTree* Citizen::CurrentTree() const {
  const SceneObject* target = currentTarget.Get();
  return target ? target->GetComponent<GameTree>() : nullptr;
}

void Citizen::ReleaseCurrentTree() {
  if (GameTree* tree = CurrentTree()) tree->IsAvailable = true;
}

Citizen::WalkProblem Citizen::CheckWalkToTree() const {
  const NavAgent* a = agent.Get();
  if (!a || a->IsStopped() || a->PathPending()) return WalkProblem::None;
  // Active, surface baked (or failed to bake), and still not standing on it.
  if (!a->IsOnSurface()) return WalkProblem::CannotWalk;
  switch (a->PathStatus()) {
    case NavPathStatus::Complete:
      return WalkProblem::None;
    case NavPathStatus::Partial:
      // It walks as near as it can; a tree at the edge of its island may
      // still come within reach there.
      if (a->HasPath()) return WalkProblem::None;
      break;
    case NavPathStatus::Invalid:
      break;
  }
  return CheckDistanceToCurrentTarget() ? WalkProblem::None : WalkProblem::TreeUnreachable;
}

bool Citizen::IsExcluded(const GameTree& tree) const {
  return std::any_of(unreachable_.begin(), unreachable_.end(),
                     [&tree](const EntityRef<GameTree>& e) { return e.Refers(&tree); });
}

GameTree* Citizen::FindNearestTree() const {
  const EntitiesManager* registry = EntitiesManager::Instance();
  if (!registry || registry->Trees.empty()) return nullptr;
  // One pass in registry order, keeping the first strictly nearer tree: the
  // same choice as a stable sort by distance followed by the first free tree.
  const Vec3 me = Node().Position();
  GameTree* best = nullptr;
  float bestDistance = 0;
  for (const auto& entry : registry->Trees) {
    GameTree* tree = entry.Get();
    if (!tree || !tree->IsAvailable) continue;
    if (!unreachable_.empty() && IsExcluded(*tree)) continue;
    const float d = Vec3::Distance(tree->Node().Position(), me);
    if (!best || d < bestDistance) {
      best = tree;
      bestDistance = d;
    }
  }
  return best;
}

void Citizen::FixedUpdate() {
  if (!canRun || !CheckDistanceToCurrentTarget()) return;
  canRun = false;
  if (!IsDay()) {
    if (const EntitiesManager* registry = EntitiesManager::Instance()) registry->WakeOneWarrior();
    if (iNeedToUpgrade) {
      ShowSkinAtLevel(level);
      iNeedToUpgrade = false;
    }
    DisactivateCitizenWhenNight();
    return;
  }
  if (iNeedToUpgrade) {
    ShowSkinAtLevel(level);
    iNeedToUpgrade = false;
  }
  // Home by day: back from its new look, or recalled at dusk and home only
  // after dawn (it never slept, so no warrior wakes it). StartCycle keeps to
  // one cycle when it is working already.
  StartCycle();
}

Routine Citizen::DailyCycle() {
  for (;;) {
    GameTree* found = FindNearestTree();
    if (!found) {
      Log::Warning("Cant find tree!");
      // Trees once found out of reach get another chance after the wait.
      unreachable_.clear();
      co_await WaitSeconds(kRetrySeconds);
      continue;
    }
    Ref<GameTree> tree(found);
    GoToTree(*found);
    co_await WaitWhile([this] { return canRun && CheckWalkToTree() == WalkProblem::None; });
    if (canRun) {
      // No way to the tree: standing reserved there for ever would keep every
      // other citizen from it too. Give it back and look again.
      const WalkProblem problem = CheckWalkToTree();
      canRun = false;
      ReleaseCurrentTree();
      currentTarget.Set(nullptr);
      if (problem == WalkProblem::CannotWalk) {
        Log::Warning("Citizen '" + Object().Name() + "' stands off the walkable ground and cannot reach any tree");
        co_await WaitSeconds(kRetrySeconds);
      } else {
        if (GameTree* t = tree.Get()) {
          Log::Warning("Citizen '" + Object().Name() + "' cannot reach tree '" + t->Object().Name() +
                       "'; looking for another one");
          unreachable_.emplace_back(t);
        }
      }
      continue;
    }
    if (!tree) continue;  // trees live as long as the scene; only a teardown gets here
    co_await StartRoutine(CutDownTree(tree));
    GoToMainHouse();
    co_await WaitWhile([this] { return canRun; });
    PutWood();
    co_await WaitSeconds(CitizenData->PuttingWoodTime + kWaitMargin);
  }
}

Routine Citizen::CutDownTree(Ref<GameTree> tree) {
  if (const SceneObject* target = currentTarget.Get()) {
    TweenSystem::Of(GetScene()).LookAtY(Object(), target->Node().Position(), kTurnSeconds);
  }
  if (NavAgent* a = agent.Get()) a->SetStopped(true);
  Fire("Cut");
  co_await WaitSeconds(CitizenData->CuttingTime + kWaitMargin);

  // Bonuses are read now, so an upgrade finished during the cut counts.
  // Authored extremes must not wrap around into a loss.
  int wood = CitizenData->WoodCount;
  if (const EntitiesManager* registry = EntitiesManager::Instance()) {
    if (const auto* sawmill = registry->Village.Sawmill.Get()) wood = SaturatingAdd(wood, sawmill->additionalWood);
    if (const auto* smithy = registry->Village.Smithy.Get()) wood = SaturatingAdd(wood, smithy->additionalWood);
  }
  if (Player* player = Player::Instance()) player->IncreaseWood(wood);
  GameEventFeed::Emit(GetScene(), {GameEventKind::TreeCut, Node().Position(), Object().Name(), wood});
  if (SceneObject* marker = ShowEffectComponent::Spawn(GetScene(), CitizenData->PlusOneWood.Get(), Node().Position(),
                                                       Quat::Identity(), kMarkerLifetime)) {
    if (TextLabel* label = marker->GetComponentInChildren<TextLabel>(true)) label->SetText("+" + std::to_string(wood));
  }
  Log::Info("Cutting down the tree");
  if (GameTree* t = tree.Get()) t->CutDownTree();
}

}  // namespace hg
