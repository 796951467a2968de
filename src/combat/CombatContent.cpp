/*
 * Enters the combat components and tuning records in the registry, each under a text name equal to
 * its class name. Components go in through Add and records through AddTuning, so a new combat type
 * needs its line here under the call that fits its kind.
 */
#include "combat/CombatContent.h"

#include "combat/Cannonball.h"
#include "combat/Enemy.h"
#include "combat/EnemyData.h"
#include "combat/EnemyDataChooser.h"
#include "combat/EnemySpawner.h"
#include "combat/Tower.h"
#include "combat/TowerData.h"
#include "combat/Warrior.h"
#include "combat/WarriorData.h"
#include "platform/scene/ComponentRegistry.h"

namespace hg {

void RegisterCombatContent(ComponentRegistry& registry) {
  // Warriors.
  registry.Add<Warrior>("Warrior");
  registry.AddTuning<WarriorData>("WarriorData");
  // Enemies.
  registry.Add<Enemy>("Enemy");
  registry.AddTuning<EnemyData>("EnemyData");
  // Enemy waves.
  registry.Add<EnemySpawner>("EnemySpawner");
  registry.Add<EnemyDataChooser>("EnemyDataChooser");
  // Towers and cannonballs.
  registry.Add<Tower>("Tower");
  registry.Add<Cannonball>("Cannonball");
  registry.AddTuning<TowerData>("TowerData");
}

}  // namespace hg
