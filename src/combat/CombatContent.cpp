#include "combat/CombatContent.h"

#include "combat/Warrior.h"
#include "combat/WarriorData.h"
#include "platform/core/ComponentRegistry.h"

namespace hg {

void RegisterCombatContent(ComponentRegistry& registry) {
  // Warriors.
  registry.Add<Warrior>("Warrior");
  registry.AddTuning<WarriorData>("WarriorData");
}

}  // namespace hg
