/*
 * Makes the building kinds, their helper components and their tuning records known to the
 * component registry, each under a fixed string name. Component entries also map action names to
 * member functions, which is how a panel button reaches a house. Every house kind binds the same
 * two BasicHouse functions for its panel; what differs between kinds on an upgrade comes from the
 * model's virtual Upgrade, not from these bindings.
 */
#include "buildings/BuildingsContent.h"

#include "buildings/AffordableBadge.h"
#include "buildings/BankHouse.h"
#include "buildings/BankHouseData.h"
#include "buildings/BasicHouse.h"
#include "buildings/BasicHouseData.h"
#include "buildings/GoalLine.h"
#include "buildings/HouseSpawnPoint.h"
#include "buildings/HouseSpawnPointData.h"
#include "buildings/MainHouse.h"
#include "buildings/MainHouseData.h"
#include "buildings/NextLevelPreview.h"
#include "buildings/SawmillHouse.h"
#include "buildings/SawmillHouseData.h"
#include "buildings/SmithyHouse.h"
#include "buildings/SmithyHouseData.h"
#include "buildings/TowersHouse.h"
#include "buildings/TowersHouseData.h"
#include "platform/scene/ComponentRegistry.h"

namespace hg {

// The strings are the names content uses, so they must stay as they are even when a C++ class or
// method is renamed.
void RegisterBuildingsContent(ComponentRegistry& registry) {
  // Sawmill, smithy, towers house and bank: the upgrade panel's two buttons
  // bind to Upgrade and HideUpgradeUI, the sawmill's collect button and the
  // bank's two trade buttons to their own actions.
  registry.Add<GoalLine>("GoalLine").Action("ShowGoal", &GoalLine::ShowGoal);
  registry.Add<SawmillHouse>("SawmillHouse")
      .Action("Upgrade", &BasicHouse::Upgrade)
      .Action("HideUpgradeUI", &BasicHouse::HideUpgradeUI)
      .Action("TakeAvailableWood", &SawmillHouse::TakeAvailableWood);
  // Both panel actions are listed again for each kind, so a new house kind needs its own pair here
  // for its panel buttons to work.
  registry.Add<SmithyHouse>("SmithyHouse")
      .Action("Upgrade", &BasicHouse::Upgrade)
      .Action("HideUpgradeUI", &BasicHouse::HideUpgradeUI);
  registry.Add<TowersHouse>("TowersHouse")
      .Action("Upgrade", &BasicHouse::Upgrade)
      .Action("HideUpgradeUI", &BasicHouse::HideUpgradeUI);
  registry.Add<BankHouse>("BankHouse")
      .Action("Upgrade", &BasicHouse::Upgrade)
      .Action("HideUpgradeUI", &BasicHouse::HideUpgradeUI)
      .Action("ConvertWoodToMoney", &BankHouse::ConvertWoodToMoney)
      .Action("ConvertMoneyToWood", &BankHouse::ConvertMoneyToWood);
  // A house with levels and nothing else, for a building added in content.
  registry.Add<BasicHouse>("BasicHouse")
      .Action("Upgrade", &BasicHouse::Upgrade)
      .Action("HideUpgradeUI", &BasicHouse::HideUpgradeUI);
  // Main house and construction sites.
  registry.Add<MainHouse>("MainHouse")
      .Action("Upgrade", &BasicHouse::Upgrade)
      .Action("HideUpgradeUI", &BasicHouse::HideUpgradeUI);
  // Bound without actions: GoalLine, for one, finds sites by type, not through a named action.
  registry.Add<HouseSpawnPoint>("HouseSpawnPoint");
  registry.Add<AffordableBadge>("AffordableBadge");
  registry.Add<NextLevelPreview>("NextLevelPreview");
  // Left at its defaults, this record gives a first upgrade of 60 seconds and a second of 60 * 1.3
  // = 78.
  registry.AddTuning<hg::BasicHouseData>("BasicHouseData");
  registry.AddTuning<hg::MainHouseData>("MainHouseData");
  registry.AddTuning<hg::HouseSpawnPointData>("HouseSpawnPointData");
  registry.AddTuning<hg::SawmillHouseData>("SawmillHouseData");
  registry.AddTuning<hg::SmithyHouseData>("SmithyHouseData");
  registry.AddTuning<hg::TowersHouseData>("TowersHouseData");
  registry.AddTuning<hg::BankHouseData>("BankHouseData");
}

}  // namespace hg
