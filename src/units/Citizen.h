#pragma once
// A worker. By day it walks to the nearest free tree, cuts it (the wood is
// credited at the tree), walks back to the main house and delivers; at night
// it walks home, wakes one sleeping warrior and goes to sleep (inactive)
// until a warrior coming home at dawn wakes it again.
#include <vector>

#include "core/EntityRef.h"
#include "core/ShiftMember.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TuningAsset.h"
#include "platform/nav/NavAgent.h"
#include "scenery/AnimDriver.h"
#include "units/CitizenData.h"

namespace hg {

class GameTree;

class Citizen : public Component, public ShiftMember {
 public:
  /// The tuning record (authored).
  TuningRef<::hg::CitizenData> CitizenData;

  /// The sawmill's new level: recorded, and by day an active citizen drops
  /// its work, releases its tree and walks home to change its look there.
  /// At night (or asleep) the look changes at the next arrival or wake-up.
  void Upgrade(int lvl);
  /// Wakes a sleeping citizen: activates its object, shows a pending look and
  /// starts a fresh work cycle.
  void ActivateCitizenWhenDay();
  /// The day shift's side of the hand-over: ActivateCitizenWhenDay.
  void WakeForShift() override { ActivateCitizenWhenDay(); }
  /// The sawmill's announcement: Upgrade.
  void FollowHouseLevel(int level) override { Upgrade(level); }

  /// The nearest available tree by straight-line distance (ties: the one
  /// registered first), skipping trees this citizen found it cannot reach;
  /// nullptr when there is none.
  GameTree* FindNearestTree() const;

  /// The sawmill level the look follows.
  int Level() const { return level; }
  /// True while a look change waits for the next arrival or wake-up.
  bool NeedsUpgrade() const { return iNeedToUpgrade; }
  /// True from an ordered walk until the arrival test finds the target in reach.
  bool Walking() const { return canRun; }
  /// The tree reserved by this citizen's current trip, or nullptr.
  GameTree* CurrentTree() const;
  /// The animation driver of the visible skin, or nullptr.
  AnimDriver* Anim() const { return anim.Get(); }

  void VisitFields(FieldVisitor& v) override;
  /// Subscribes to night start and registers in the registry's Citizens list.
  void Awake() override;
  void Start() override;
  /// The arrival test, once per physics step while walking.
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  enum class WalkProblem { None, TreeUnreachable, CannotWalk };

  void DisactivateCitizenWhenNight();
  void NightStartEventHandler();
  void ShowSkinAtLevel(int _level);
  void Fire(const char* trigger);
  void StartCycle();
  void MoveToTarget(Vec3 target);
  void GoToTree(GameTree& tree);
  void GoToMainHouse();
  void PutWood();
  bool CheckDistanceToCurrentTarget() const;
  /// Why the walk to the current tree cannot end in reach of it, if it cannot.
  WalkProblem CheckWalkToTree() const;
  /// Puts back the reservation of the current target if it is a tree.
  void ReleaseCurrentTree();
  bool IsExcluded(const GameTree& tree) const;
  Routine DailyCycle();
  Routine CutDownTree(Ref<GameTree> tree);

  std::vector<Ref<SceneObject>> skins;
  Ref<AnimDriver> anim;
  Ref<SceneObject> currentTarget;
  Ref<NavAgent> agent;
  bool canRun = false;
  int level = 1;
  bool iNeedToUpgrade = false;
  float distanceToCurrentTarget = 0;
  RoutineHandle cycle_;  // the running DailyCycle
  // Trees whose path turned out not to exist; skipped until a search finds nothing else.
  std::vector<EntityRef<GameTree>> unreachable_;
};

}  // namespace hg
