/*
 * Reads the scene and builds the JSON object that describes the game, changing nothing in it.
 * BuildStateDump fills in the clock, the player and the menu, then uses the EntitiesManager for
 * the units, with HouseState and Count making the nested objects. A missing Game, Player or
 * TutorialManager gives default values, while a missing menu or registry leaves its members out.
 */
#include "app/StateDump.h"

#include <cmath>

#include "buildings/BasicHouse.h"
#include "buildings/BasicHouseModel.h"
#include "buildings/HouseKinds.h"
#include "buildings/SawmillHouse.h"
#include "buildings/SawmillHouseModel.h"
#include "combat/Enemy.h"
#include "combat/Warrior.h"
#include "core/EntitiesManager.h"
#include "core/Game.h"
#include "core/Player.h"
#include "interaction/TutorialManager.h"
#include "menu/GameMenu.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "units/Citizen.h"
#include "units/GameTree.h"

namespace hg {
namespace {

// Without a model the members are still written, as 0 or false, so a reader finds the same keys;
// only a sawmill adds "store".
OrderedJsonValue HouseState(const BasicHouse& house) {
  OrderedJsonValue h = OrderedJsonValue::object();
  const BasicHouseModel* model = house.Model();
  h["kind"] = house.TypeName();
  h["level"] = model ? model->Level() : 0;
  // Both the model and its data may be null; either way the house counts as not built.
  h["built"] = model && model->Data() ? model->Data()->WasBuilt : false;
  h["upgrading"] = model ? model->BuildingInProcess() : false;
  h["cost"] = model ? model->UpgradingCost() : 0;
  h["buildingTime"] = model ? model->BuildingTime() : 0;
  if (const auto* sawmill = dynamic_cast<const SawmillHouse*>(&house)) {
    h["store"] = sawmill->SawmillModel() ? sawmill->SawmillModel()->AvailableWood() : 0;
  }
  return h;
}

/// {"total": listed and alive, "active": of those, the ones active in the scene}.
template <class T>
OrderedJsonValue Count(const std::vector<EntityRef<T>>& list) {
  int total = 0, active = 0;
  for (const auto& e : list) {
    if (T* t = e.Get()) {
      ++total;
      active += t->Object().ActiveInHierarchy() ? 1 : 0;
    }
  }
  OrderedJsonValue j = OrderedJsonValue::object();
  j["total"] = total;
  j["active"] = active;
  return j;
}

}  // namespace

OrderedJsonValue BuildStateDump(const Scene& scene) {
  OrderedJsonValue j = OrderedJsonValue::object();
  // Rounded to the microsecond, so a sum of float frame times prints as the
  // time a reader expects (120 rather than 119.99999999998).
  j["time"] = std::round(scene.Time().time * 1e6) / 1e6;
  const Game* game = scene.FindFirst<Game>();
  j["day"] = game ? game->CurrentDay : 0;
  // Only a Game that says it is not day gives "night"; no Game at all reads as "day".
  j["phase"] = game && !game->DayIsNow() ? "night" : "day";
  const Player* player = scene.FindFirst<Player>();
  j["wood"] = player ? player->Wood : 0;
  j["money"] = player ? player->Money : 0;
  const TutorialManager* tutorial = scene.FindFirst<TutorialManager>();
  j["firstStart"] = tutorial && tutorial->GameData ? tutorial->GameData->FirstStart : true;
  j["timeScale"] = scene.Time().timeScale;
  if (const GameMenu* menu = scene.FindFirst<GameMenu>()) {
    j["menu"] = OrderedJsonValue{{"open", menu->IsOpen()}, {"page", menu->Page()}};
  }
  const EntitiesManager* registry = scene.FindFirst<EntitiesManager>();
  // The object ends here without a registry, so "houses", "citizens", "warriors", "enemies" and
  // "trees" are absent rather than zero.
  if (!registry) return j;
  OrderedJsonValue houses = OrderedJsonValue::object();
  // Keyed by the model's Id, in the order HouseKinds::Houses returns them.
  for (const BasicHouse* house : HouseKinds::Houses(scene)) houses[house->Model()->Id()] = HouseState(*house);
  j["houses"] = houses;
  j["citizens"] = Count(registry->Citizens);
  j["warriors"] = Count(registry->Warriors);
  int enemies = 0;
  // References whose unit is gone stay in the list, so its size would count too many: 5 entries
  // with 2 gone give 3.
  for (const auto& e : registry->Enemies) enemies += e.Get() ? 1 : 0;
  j["enemies"] = OrderedJsonValue{{"total", enemies}};
  int trees = 0, available = 0;
  for (const auto& t : registry->Trees) {
    if (const GameTree* tree = t.Get()) {
      ++trees;
      // Counted among living trees only, so "available" never exceeds "total".
      available += tree->IsAvailable ? 1 : 0;
    }
  }
  j["trees"] = OrderedJsonValue{{"total", trees}, {"available", available}};
  return j;
}

}  // namespace hg
