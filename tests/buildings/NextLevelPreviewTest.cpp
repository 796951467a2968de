// The upgrade panel's next-level figures: what it promises is what the
// upgrade then gives, and how each kind of figure is written.
#include <gtest/gtest.h>

#include <string>

#include "HouseVillage.h"
#include "buildings/BasicHouse.h"
#include "buildings/BasicHouseModel.h"
#include "buildings/NextLevelPreview.h"
#include "core/Player.h"
#include "platform/scene/Scene.h"

namespace hg::test {
namespace {

TEST(NextLevelPreview, FiguresAreWrittenByKind) {
  struct Case {
    const char* figure;
    int now, next;
    const char* text;
  } cases[] = {{"CitizensCount", 4, 6, "4 \u2192 6"},
               {"Damage", 3, 3, "3"},
               {"BuildingTime", 12, 25, "12 s"},
               {"UpgradingCost", 10, 21, "10"}};
  for (const Case& c : cases) EXPECT_EQ(NextLevelPreview::Text(c.figure, c.now, c.next), c.text) << c.figure;
}

// Every figure's "next" is exactly what the finished upgrade holds.
TEST(NextLevelPreview, TheNextLevelIsWhatTheUpgradeGives) {
  HouseVillage v;
  v.mainHouseData->UpgradingCost = 4;
  v.mainHouseData->UpgradingCostIncreaseValue = 2.1f;
  v.mainHouseData->BuildingTime = 2;
  v.mainHouseData->BuildingTimeIncreaseValue = 1.5f;
  v.playerData->MoneyStartCount = 100;
  v.Build(MainHouseJson(), "", "MainHouse");
  v.Step();
  auto* house = v.scene->FindByPath("MainHouse")->GetComponent<BasicHouse>();
  for (int upgrade = 0; upgrade < 2; ++upgrade) {
    const auto before = house->Model()->Figures();
    ASSERT_GE(before.size(), 3u) << "cost, time and the main house's citizens";
    house->Upgrade();
    v.StepSeconds(before[1].now + 1.0);
    ASSERT_FALSE(house->Model()->BuildingInProcess());
    const auto after = house->Model()->Figures();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].now, before[i].next) << before[i].name;
  }
}

}  // namespace
}  // namespace hg::test
