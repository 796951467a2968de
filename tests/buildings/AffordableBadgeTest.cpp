// The badge over what the player can do now: a site there is wood for, a
// building whose next level there is money for, never during the tutorial,
// while the work runs or while the building's panel is open.
#include <gtest/gtest.h>

#include <string>

#include "HouseVillage.h"
#include "buildings/AffordableBadge.h"
#include "buildings/BasicHouse.h"
#include "buildings/HouseSpawnPoint.h"
#include "core/Player.h"
#include "platform/scene/Scene.h"

namespace hg::test {
namespace {

// The object JSON with a badge among its components.
std::string WithBadge(std::string json) {
  const std::string at = "\"components\":[";
  size_t i = json.find(at);
  if (i == std::string::npos) i = json.find("\"components\": [");
  EXPECT_NE(i, std::string::npos) << json;
  json.insert(json.find('[', i) + 1, R"({"type":"AffordableBadge"},)");
  return json;
}

TEST(AffordableBadge, ASiteIsMarkedWhileThereIsWoodForIt) {
  HouseVillage v;
  v.siteData->WoodCost = 10;
  v.siteData->BuildingTime = 3;
  v.playerData->WoodStartCount = 9;
  v.Build(WithBadge(SiteJson("Site", "[6,0,0]", "TestHouseData")), R"("Site")", "");
  v.Step();
  auto* badge = v.scene->FindByPath("Site")->GetComponent<AffordableBadge>();
  ASSERT_NE(badge, nullptr);
  Player& wallet = *v.scene->FindFirst<Player>();
  struct Step {
    int wood;
    bool firstStart;
    bool shown;
  } steps[] = {{9, false, false}, {10, false, true}, {10, true, false}, {25, false, true}, {3, false, false}};
  for (const Step& s : steps) {
    wallet.Wood = s.wood;
    v.gameData->FirstStart = s.firstStart;
    v.Step();
    EXPECT_EQ(badge->Shown(), s.shown) << s.wood << " wood, first start " << s.firstStart;
  }
  // Building: the badge goes while the work runs, whatever the wood.
  wallet.Wood = 30;
  v.Step();
  ASSERT_TRUE(badge->Shown());
  v.Tap({6, 0, 0});
  ASSERT_TRUE(v.scene->FindFirst<HouseSpawnPoint>()->BuildingInProcess());
  v.Step();
  EXPECT_FALSE(badge->Shown());
}

TEST(AffordableBadge, ABuildingIsMarkedWhileItsNextLevelCanBePaid) {
  HouseVillage v;
  v.mainHouseData->UpgradingCost = 10;
  v.mainHouseData->BuildingTime = 2;
  v.Build(WithBadge(MainHouseJson()), "", "MainHouse");
  v.Step();
  auto* badge = v.scene->FindByPath("MainHouse")->GetComponent<AffordableBadge>();
  auto* house = v.scene->FindByPath("MainHouse")->GetComponent<BasicHouse>();
  ASSERT_NE(badge, nullptr);
  Player& wallet = *v.scene->FindFirst<Player>();
  for (int money : {9, 10}) {
    wallet.Money = money;
    v.Step();
    EXPECT_EQ(badge->Shown(), money >= 10) << money << " money";
  }
  // The open panel shows the way itself.
  v.Tap({0, 0, 0});
  ASSERT_TRUE(house->UpgradePanelShown());
  v.Step();
  EXPECT_FALSE(badge->Shown());
  house->Upgrade();
  house->HideUpgradeUI();
  v.Step();
  EXPECT_FALSE(badge->Shown()) << "nothing to do while the upgrade runs";
  wallet.Money = 1000;
  v.StepSeconds(3);
  EXPECT_TRUE(badge->Shown()) << "the next level, once the upgrade is done";
}

}  // namespace
}  // namespace hg::test
