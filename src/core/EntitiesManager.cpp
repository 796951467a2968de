#include "core/EntitiesManager.h"

#include <cassert>

#include "core/ShiftMember.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {

// Units are listed by their own class, which the registry only declares; the
// shift's side of them is reached through the component.
ShiftMember& MemberOf(Component& unit) {
  auto* member = dynamic_cast<ShiftMember*>(&unit);
  assert(member && "a unit of a citizen or warrior list is no ShiftMember");
  return *member;
}

template <class T>
void WakeFirstAsleep(const std::vector<EntityRef<T>>& shift) {
  for (const auto& entry : shift) {
    Component* unit = entry.GetComponent();
    if (unit && !unit->Object().ActiveSelf()) {
      MemberOf(*unit).WakeForShift();
      return;
    }
  }
}

template <class T>
void TellEveryone(const std::vector<EntityRef<T>>& list, int level) {
  // A copy: a unit following the level must not be able to disturb the walk.
  const auto units = list;
  for (const auto& entry : units) {
    if (Component* unit = entry.GetComponent()) MemberOf(*unit).FollowHouseLevel(level);
  }
}

}  // namespace

EntitiesManager::EntitiesManager() {
  // The registry passes the announcements on itself, so a unit listed by
  // hand (never awoken) learns the level as one that listed itself does.
  Village.SawmillUpgraded.Subscribe(this, &EntitiesManager::TellCitizens);
  Village.SmithyUpgraded.Subscribe(this, &EntitiesManager::TellWarriors);
}

void EntitiesManager::VisitFields(FieldVisitor& v) { v.Field("WalkableSurface", WalkableSurface); }

void EntitiesManager::WakeOneCitizen() const { WakeFirstAsleep(Citizens); }

void EntitiesManager::WakeOneWarrior() const { WakeFirstAsleep(Warriors); }

const std::vector<std::optional<Vec3>>& EntitiesManager::EnemyPositionsInStep(long long step) const {
  // Twenty towers reading a thousand enemies each, every step, read the
  // crowd's objects from all over the heap twenty times over; once is enough.
  if (step == enemyPositionsStep_ && enemyPositions_.size() == Enemies.size()) return enemyPositions_;
  enemyPositions_.clear();
  enemyPositions_.reserve(Enemies.size());
  for (const auto& entry : Enemies) {
    const Component* enemy = entry.GetComponent();
    enemyPositions_.push_back(enemy ? std::optional(enemy->Node().Position()) : std::nullopt);
  }
  enemyPositionsStep_ = step;
  return enemyPositions_;
}

void EntitiesManager::TellCitizens(int sawmillLevel) { TellEveryone(Citizens, sawmillLevel); }

void EntitiesManager::TellWarriors(int smithyLevel) { TellEveryone(Warriors, smithyLevel); }

}  // namespace hg
