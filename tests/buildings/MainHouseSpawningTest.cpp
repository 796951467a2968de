// The main house's citizens and warriors: filling the village at start, a
// batch per upgrade, the cap of twice the level, and warrior replacement.
#include <gtest/gtest.h>

#include <string>

#include "HouseVillage.h"
#include "buildings/MainHouse.h"
#include "combat/Warrior.h"
#include "core/EntitiesManager.h"
#include "core/Player.h"
#include "platform/scene/Log.h"
#include "units/Citizen.h"

namespace hg::test {
namespace {

constexpr const char* kCitizensCap = "Max number of citizens on scene, but you are trying to spawn another one";
constexpr const char* kWarriorsCap = "Max number of warriors on scene, but you are trying to spawn another one";

std::string SavedAt(int level) {
  return R"({"HouseDatas":[{"Id":"MainHouse","Level":)" + std::to_string(level) +
         R"(,"WasBuilt":true}],"Money":100000,"Wood":10,"CurrentDay":1,"FirstStart":false})";
}

size_t Citizens() { return EntitiesManager::Instance()->Citizens.size(); }
size_t Warriors() { return EntitiesManager::Instance()->Warriors.size(); }

TEST(MainHouseSpawning, FillsTheVillageAtStart) {
  struct Case {
    const char* name;
    int level, count, increase;
    size_t atCreation;  // citizens placed while the scene is created
    size_t citizens, warriors;
    int citizenWarnings;
  };
  const Case cases[] = {
      {"new game", 1, 2, 2, 2, 2, 2, 0},
      {"saved level 3: three batches over two frames", 3, 2, 2, 2, 6, 6, 0},
      {"saved level 4", 4, 2, 2, 2, 8, 8, 0},
      {"batch of 3 passes a target of 2", 1, 2, 3, 3, 3, 3, 0},
      // The cap (2 x level) stops filling below a larger target: one warning
      // from each of the two filling routines, which then end instead of
      // retrying every frame.
      {"target above the cap", 1, 5, 2, 2, 2, 2, 2},
  };
  for (const Case& c : cases) {
    LogCapture log;
    HouseVillage v;
    v.mainHouseData->CitizensCount = c.count;
    v.mainHouseData->CitizensIncreaseValue = c.increase;
    v.Save(SavedAt(c.level));
    v.Build(MainHouseJson(), "", "MainHouse");
    EXPECT_EQ(Citizens(), c.atCreation) << c.name;
    v.Step(20);
    EXPECT_EQ(Citizens(), c.citizens) << c.name;
    EXPECT_EQ(Warriors(), c.warriors) << c.name;
    EXPECT_EQ(log.Count(kCitizensCap), c.citizenWarnings) << c.name;
    const Vec3 spawn = v.scene->FindByPath("MainHouse/Spawn")->Node().Position();
    for (const auto& citizen : EntitiesManager::Instance()->Citizens) {
      EXPECT_EQ(citizen->Node().Position(), spawn) << c.name << ": citizens appear at the spawn point";
    }
  }
}

class MainHouseAtLevel1 : public ::testing::Test {
 protected:
  void SetUp() override {
    v.mainHouseData->BuildingTime = 1;
    v.Save(SavedAt(1));
    v.Build(MainHouseJson(), "", "MainHouse");
    v.Step();
    house = EntitiesManager::Instance()->MainHouse.Get();
    ASSERT_NE(house, nullptr);
    ASSERT_EQ(Citizens(), 2u);
    ASSERT_EQ(Warriors(), 2u);
  }
  void UpgradeNow() {
    house->Upgrade();
    v.StepSeconds(1.25);
  }
  HouseVillage v;
  MainHouse* house = nullptr;
};

TEST_F(MainHouseAtLevel1, UpgradeAddsOneBatchOfEach) {
  UpgradeNow();
  EXPECT_EQ(house->Level(), 2);
  EXPECT_EQ(Citizens(), 4u);
  EXPECT_EQ(Warriors(), 4u);
}

TEST_F(MainHouseAtLevel1, CapIsTestedForCitizensAndWarriorsApart) {
  LogCapture log;
  // Two citizens more than the house made: 4, the cap of level 2.
  for (int i = 0; i < 2; ++i) v.content->FindTemplate("Citizen")->Instantiate(*v.scene, {}, Quat::Identity());
  UpgradeNow();
  EXPECT_EQ(log.Count(kCitizensCap), 1);
  EXPECT_EQ(log.Count(kWarriorsCap), 0);
  EXPECT_EQ(Citizens(), 4u);
  EXPECT_EQ(Warriors(), 4u);
  // Equality, not a bound: above the cap a batch goes through.
  v.content->FindTemplate("Citizen")->Instantiate(*v.scene, {}, Quat::Identity());
  house->SpawnCitizen(2, house->CitizenTemplate);
  EXPECT_EQ(Citizens(), 7u);
}

TEST(MainHouseSpawning, KeepsFillingWheneverTheCapRises) {
  // A target of 10 above the cap of 2 x level, batches of 1: every upgrade
  // adds its batch, and the filling that the cap stopped goes on to the new cap.
  LogCapture log;
  HouseVillage v;
  v.mainHouseData->CitizensCount = 10;
  v.mainHouseData->CitizensIncreaseValue = 1;
  v.mainHouseData->BuildingTime = 1;
  v.mainHouseData->UpgradingCost = 0;
  v.Save(SavedAt(1));
  v.Build(MainHouseJson(), "", "MainHouse");
  MainHouse* house = EntitiesManager::Instance()->MainHouse.Get();
  ASSERT_NE(house, nullptr);
  for (int level = 1; level <= 3; ++level) {
    if (level > 1) house->Upgrade();
    v.StepSeconds(3);
    ASSERT_EQ(house->Level(), level);
    EXPECT_EQ(Citizens(), 2u * level) << "level " << level;
    EXPECT_EQ(Warriors(), 2u * level) << "level " << level;
  }
  // Held at the cap, it waits for the next upgrade without a word.
  const int warnings = log.Count(kCitizensCap);
  v.StepSeconds(10);
  EXPECT_EQ(log.Count(kCitizensCap), warnings);
  EXPECT_LE(warnings, 6) << "at most one a filling";
}

TEST_F(MainHouseAtLevel1, FallenWarriorIsReplacedUpToTheCap) {
  UpgradeNow();
  ASSERT_EQ(Warriors(), 4u);
  LogCapture log;
  Warrior* fallen = EntitiesManager::Instance()->Warriors.front().Get();
  fallen->GetDamage(1e9f);  // dies: asks the main house for a replacement 0.1 s later
  v.scene->Step(0.0625f);   // the death takes effect at the end of this frame
  EXPECT_EQ(Warriors(), 3u);
  v.scene->Step(0.0625f);
  EXPECT_EQ(Warriors(), 4u);
  EXPECT_EQ(log.Count(kWarriorsCap), 0);
  // With the count at the cap a replacement is refused.
  house->SpawnWarriorWithDelay(0.1f);
  v.Step();
  EXPECT_EQ(Warriors(), 4u);
  EXPECT_EQ(log.Count(kWarriorsCap), 1);
}

}  // namespace
}  // namespace hg::test
