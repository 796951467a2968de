// The sawmill in a small scene: production every second up to the capacity,
// collection into the wallet through the collect button, an upgrade that
// raises production and tells every citizen, and a sawmill kept inactive
// until it is built.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "buildings/SawmillHouse.h"
#include "buildings/SawmillHouseData.h"
#include "core/EntitiesManager.h"
#include "units/Citizen.h"
#include "HouseKindsScene.h"

namespace hg::test {
namespace {

const char* const kSawmill = R"({"name": "Sawmill", "tag": "House", "components": [
  {"type": "InteractiveComponent"},
  {"type": "SawmillHouse", "BasicHouseData": "Sawmill", "SawmillHouseData": "Sawmill",
   "levelText": "Sawmill/Level", "costText": "Sawmill/Cost", "upgradeButton": "Sawmill/UpgradeButton",
   "capacityText": "Sawmill/Capacity", "woodPerSecondText": "Sawmill/PerSecond",
   "additionalWoodText": "Sawmill/Extra", "availableWoodTexts": ["Sawmill/StoreSign", "Sawmill/StoreCount"]}],
  "children": [
    {"name": "Level", "components": [{"type": "TextLabel"}]},
    {"name": "Cost", "components": [{"type": "TextLabel"}]},
    {"name": "UpgradeButton", "components": [{"type": "UiButton", "clickTarget": "Sawmill",
                                              "clickComponent": "SawmillHouse", "clickAction": "Upgrade"}]},
    {"name": "Capacity", "components": [{"type": "TextLabel"}]},
    {"name": "PerSecond", "components": [{"type": "TextLabel"}]},
    {"name": "Extra", "components": [{"type": "TextLabel"}]},
    {"name": "StoreSign", "components": [{"type": "TextLabel"}]},
    {"name": "Panel", "children": [
      {"name": "StoreCount", "components": [{"type": "TextLabel"}]},
      {"name": "CollectButton", "components": [{"type": "UiButton", "clickTarget": "Sawmill",
                                                "clickComponent": "SawmillHouse", "clickAction": "TakeAvailableWood"}]}]}]})";

class SawmillScene : public HouseKindsScene {
 protected:
  SawmillHouse& BuildSawmill() {
    auto record = std::make_shared<SawmillHouseData>();
    record->Name = "Sawmill";
    record->Id = "sawmill";
    Build(kSawmill, {record});
    return Get<SawmillHouse>();
  }
  /// The store as both store labels show it (they must agree).
  int Store() {
    EXPECT_EQ(Text("Sawmill/StoreSign"), Text("Sawmill/StoreCount"));
    return std::stoi(Text("Sawmill/StoreCount"));
  }
  /// The store once per second, starting now.
  std::vector<int> StoreEverySecond(int samples) {
    std::vector<int> seen;
    for (int i = 0; i < samples; ++i) {
      if (i > 0) Seconds(1);
      seen.push_back(Store());
    }
    return seen;
  }
};

struct ProductionRow {
  int level;
  std::string capacity, perSecond, extra;
  std::vector<int> storeBySecond;  // from the moment the saved state arrives
};

void PrintTo(const ProductionRow& row, std::ostream* os) { *os << "saved at level " << row.level; }

class SawmillProduction : public SawmillScene, public testing::WithParamInterface<ProductionRow> {};

TEST_P(SawmillProduction, FillsTheStoreEverySecondUpToCapacity) {
  const ProductionRow& row = GetParam();
  SawmillHouse& sawmill = BuildSawmill();
  sawmill.InitState(Saved("sawmill", row.level));

  EXPECT_EQ(Text("Sawmill/Capacity"), row.capacity);
  EXPECT_EQ(Text("Sawmill/PerSecond"), row.perSecond);
  EXPECT_EQ(Text("Sawmill/Extra"), row.extra);
  EXPECT_EQ(Text("Sawmill/Level"), "LVL " + std::to_string(row.level));
  // The first step runs as the state arrives; the first frame's start must
  // not add a second production routine.
  EXPECT_EQ(StoreEverySecond(static_cast<int>(row.storeBySecond.size())), row.storeBySecond);
}

INSTANTIATE_TEST_SUITE_P(
    SavedLevels, SawmillProduction,
    testing::Values(ProductionRow{1, "10", "1", "1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10}},
                    ProductionRow{3, "29", "3", "3", {3, 6, 9, 12, 15, 18, 21, 24, 27, 29, 29}}),
    [](const testing::TestParamInfo<ProductionRow>& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(SawmillScene, CollectButtonMovesTheStoreIntoTheWallet) {
  SawmillHouse& sawmill = BuildSawmill();
  sawmill.InitState(Saved("sawmill", 1));
  Wallet().IncreaseWood(5);
  Seconds(6);
  ASSERT_EQ(Store(), 7);

  EXPECT_TRUE(At<UiButton>("Sawmill/CollectButton").Click());
  EXPECT_EQ(Wallet().Wood, 12);
  EXPECT_EQ(Store(), 0);
  Seconds(1);
  EXPECT_EQ(Store(), 1);  // production goes on from the empty store
  EXPECT_EQ(Wallet().Wood, 12);
}

TEST_F(SawmillScene, UpgradeRaisesProductionAndTellsEveryCitizen) {
  SawmillHouse& sawmill = BuildSawmill();
  sawmill.InitState(Saved("sawmill", 1));
  // Two sleeping citizens (inactive at night): they only record the level.
  std::vector<Citizen*> citizens;
  for (const char* name : {"Sleeper1", "Sleeper2"}) {
    SceneObject& o = scene.CreateObject(name);
    o.SetActive(false);
    citizens.push_back(&o.AddComponent<Citizen>());
    scene.Awaken(o);
    Get<EntitiesManager>().Citizens.push_back(citizens.back());
  }
  Wallet().IncreaseMoney(100);
  Seconds(10);
  StepFrames(2, kQuarter);  // half a second off the production beat
  ASSERT_EQ(Store(), 10);

  ASSERT_TRUE(At<UiButton>("Sawmill/UpgradeButton").Click());
  EXPECT_EQ(Wallet().Money, 90);
  Seconds(59);
  // Not finished: nothing has changed yet.
  EXPECT_EQ(sawmill.Level(), 1);
  EXPECT_EQ(sawmill.AdditionalWood(), 1);
  EXPECT_EQ(citizens[0]->Level(), 1);
  Seconds(1);

  EXPECT_EQ(sawmill.Level(), 2);
  EXPECT_EQ(sawmill.AdditionalWood(), 2);
  EXPECT_EQ(Text("Sawmill/Capacity"), "17");
  EXPECT_EQ(Text("Sawmill/PerSecond"), "2");
  EXPECT_EQ(Text("Sawmill/Extra"), "2");
  EXPECT_EQ(Text("Sawmill/Level"), "LVL 2");
  EXPECT_EQ(Text("Sawmill/Cost"), "21");
  for (Citizen* c : citizens) {
    EXPECT_EQ(c->Level(), 2);
    EXPECT_TRUE(c->NeedsUpgrade());
  }
  StepFrames(2, kQuarter);  // back on the beat: the first step at the new level
  EXPECT_EQ(StoreEverySecond(5), (std::vector<int>{12, 14, 16, 17, 17}));
}

TEST_F(SawmillScene, UnbuiltSawmillCountsButProducesOnlyOnceBuilt) {
  SawmillHouse& sawmill = BuildSawmill();
  // As its construction site does: the saved state, then inactive until built.
  sawmill.InitState(Saved("sawmill", 1, false));
  sawmill.Object().SetActive(false);
  Seconds(5);

  // Citizens already see it through the registry.
  SawmillHouse* registered = Get<EntitiesManager>().SawmillHouse.Get();
  ASSERT_EQ(registered, &sawmill);
  EXPECT_EQ(registered->AdditionalWood(), 1);
  EXPECT_EQ(registered->Level(), 1);
  EXPECT_EQ(Store(), 1);  // the one step made before it was hidden

  // Built: production resumes at once from what the store held, one routine only.
  sawmill.Object().SetActive(true);
  EXPECT_EQ(Store(), 2);
  EXPECT_EQ(StoreEverySecond(3), (std::vector<int>{2, 3, 4}));
}

}  // namespace
}  // namespace hg::test
