#pragma once
// The registry of what lives in the village: the citizens, trees, warriors
// and enemies that exist now, the one house of each kind and the houses'
// figures. Units and houses register themselves; readers ask here instead of
// searching the scene. Units and fights read the houses' figures only, never
// the houses: those slots are for the game's hosts above the buildings.
#include <optional>
#include <vector>

#include "core/EntityRef.h"
#include "core/VillageState.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Singleton.h"

namespace hg {

class Citizen;
class GameTree;
class Warrior;
class Enemy;
class MainHouse;
class SawmillHouse;
class SmithyHouse;
class TowersHouse;
class BankHouse;

class EntitiesManager : public Singleton<EntitiesManager> {
 public:
  // Lists keep registration order; a unit adds itself at creation and removes
  // itself (RemoveFirst) when destroyed, only if the registry is still there.
  // An entry whose unit has been destroyed reads as nullptr until removed.

  std::vector<EntityRef<Citizen>> Citizens;
  std::vector<EntityRef<GameTree>> Trees;
  std::vector<EntityRef<Warrior>> Warriors;
  std::vector<EntityRef<Enemy>> Enemies;
  /// The object of the level's walkable surface, set at design time; no game component reads it.
  Ref<SceneObject> WalkableSurface;

  // House slots: the most recently registered house of each kind.

  /// Set by the main house when it wakes, cleared when it is destroyed.
  EntityRef<::hg::MainHouse> MainHouse;
  /// Set by the sawmill when it wakes, never cleared.
  EntityRef<::hg::SawmillHouse> SawmillHouse;
  /// Set by the smithy when it wakes, never cleared.
  EntityRef<::hg::SmithyHouse> SmithyHouse;
  /// Set by the towers house when it wakes, never cleared.
  EntityRef<::hg::TowersHouse> TowersHouse;
  /// Set by the bank when it wakes, cleared when it is destroyed.
  EntityRef<::hg::BankHouse> BankHouse;

  /// The houses' levels and bonuses as numbers, for units and fights. The
  /// sawmill's and the smithy's level announcements reach every listed
  /// citizen and warrior, in list order.
  VillageState Village;

  /// The hand-over between the shifts: wakes the first sleeping (inactive)
  /// citizen, or warrior, in list order; nothing when none sleeps.
  void WakeOneCitizen() const;
  void WakeOneWarrior() const;

  /// Where each listed enemy stands (nothing for an emptied entry), in list
  /// order, as read at the first call in physics step `step`: every tower
  /// turns toward the same crowd in a step, and nothing moves an enemy or
  /// changes the list during the steps' FixedUpdate.
  const std::vector<std::optional<Vec3>>& EnemyPositionsInStep(long long step) const;

  EntitiesManager();

  void VisitFields(FieldVisitor& v) override;

 private:
  void TellCitizens(int sawmillLevel);
  void TellWarriors(int smithyLevel);

  mutable std::vector<std::optional<Vec3>> enemyPositions_;
  mutable long long enemyPositionsStep_ = -1;
};

}  // namespace hg
