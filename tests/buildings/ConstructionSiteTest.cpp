// Construction sites: raising a building for wood, the countdown, and
// restoring built and unbuilt buildings (and damaged records) from the save.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "HouseVillage.h"
#include "buildings/BankHouseData.h"
#include "buildings/HouseSpawnPoint.h"
#include "core/EventManager.h"
#include "core/Player.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Log.h"
#include "platform/scene/TextLabel.h"

namespace hg::test {
namespace {

// Each test sets tuning values or a save on a HouseVillage, builds the scene from JSON, steps one
// frame and, for the site tests, taps the ground where the site stands. Results are read from the
// wallet, the active flags of scene objects, the haptic requests and the saved record. The house
// exists beside its site from the start, and a finished site removes itself, so tests fetch the
// house pointer while the site is still there. This position has to agree with the "[6,0,0]" given
// to SiteJson, or the taps would miss.
constexpr Vec3 kSiteAt{6, 0, 0};

// Works on hidden objects too, as the restore test reads labels of an unbuilt house. The path must
// lead to an object with a TextLabel, because neither lookup is checked.
std::string Text(Scene& scene, const char* path) { return scene.FindByPath(path)->GetComponent<TextLabel>()->Text(); }

// Runs the same tap one wood below the cost of 10 and exactly at it, which pins the comparison as
// "at least the cost".
TEST(ConstructionSite, BuildsOnlyWithEnoughWood) {
  struct Case {
    int wood;
    bool builds;
  };
  for (const Case c : {Case{9, false}, Case{10, true}}) {
    HouseVillage v;
    v.siteData->WoodCost = 10;
    v.siteData->BuildingTime = 3;
    v.playerData->WoodStartCount = c.wood;
    v.Build(SiteJson("Site", "[6,0,0]", "TestHouseData"), R"("Site")", "");
    v.Step();
    HouseSpawnPoint* site = v.scene->FindFirst<HouseSpawnPoint>();
    ASSERT_NE(site, nullptr);
    BasicHouse* house = site->House();
    ASSERT_NE(house, nullptr);
    EXPECT_FALSE(house->Object().ActiveSelf()) << "an unbuilt house exists, hidden";
    EXPECT_EQ(Text(*v.scene, "Site/BuildUI/WoodCost"), "10");

    v.Tap(kSiteAt);
    Player& wallet = *v.scene->FindFirst<Player>();
    if (!c.builds) {
      // Too little wood: nothing changes and the site keeps taking taps.
      EXPECT_EQ(wallet.Wood, 9);
      EXPECT_TRUE(v.scene->FindByPath("Site/BuildUI")->ActiveSelf());
      EXPECT_FALSE(site->BuildingInProcess());
      EXPECT_TRUE(v.haptics->requests.empty());
      // Five seconds outlast the building time of 3, so a construction started by mistake would
      // have raised the house by now.
      v.StepSeconds(5);
      EXPECT_FALSE(house->Object().ActiveSelf());
      continue;
    }
    EXPECT_EQ(wallet.Wood, 0);
    EXPECT_TRUE(site->BuildingInProcess());
    EXPECT_FALSE(v.scene->FindByPath("Site/BuildUI")->ActiveSelf());
    EXPECT_TRUE(v.scene->FindByPath("Site/TimeUI")->ActiveSelf());
    EXPECT_EQ(Text(*v.scene, "Site/TimeUI/TimeText"), "authored") << "first written one second in";
    EXPECT_EQ(v.haptics->requests, std::vector<HapticKind>{HapticKind::ShortPulse});
    ASSERT_NE(v.scene->FindByPath("Effect"), nullptr);

    // The tap started construction in the release frame; step one second at a time.
    std::vector<std::string> countdown;
    for (int s = 0; s < 2; ++s) {
      // Four frames make one second. With a building time of 3 the label reads 2 after the first
      // second and 1 after the second, and the third raises the house instead of showing 0.
      v.Step(4);
      countdown.push_back(Text(*v.scene, "Site/TimeUI/TimeText"));
    }
    EXPECT_EQ(countdown, (std::vector<std::string>{"Building: 2 sec", "Building: 1 sec"}));
    EXPECT_FALSE(house->Object().ActiveSelf());
    // Last use of the site pointer: the next second completes the work and the site removes
    // itself, while the house lives on.
    EXPECT_FALSE(site->Data()->WasBuilt);

    v.Step(4);
    EXPECT_TRUE(house->Object().ActiveSelf());
    EXPECT_EQ(v.scene->FindFirst<HouseSpawnPoint>(), nullptr) << "the site removed itself";
    EXPECT_EQ(v.scene->FindByPath("Effect"), nullptr);
    // The first pulse came with the tap that started the work; finishing adds the second, so the
    // list holds both in order.
    EXPECT_EQ(v.haptics->requests, (std::vector<HapticKind>{HapticKind::ShortPulse, HapticKind::Standard}));
    ASSERT_EQ(v.Record().HouseDatas.size(), 1u);
    EXPECT_TRUE(v.Record().HouseDatas[0]->WasBuilt);
    // The raised building works: a tap opens its panel.
    v.Tap(kSiteAt);
    EXPECT_TRUE(house->UpgradePanelShown());
  }
}

// With no time to wait, the tap alone must pay, raise the house and mark its record as built, with
// no further frame stepped.
TEST(ConstructionSite, ZeroBuildingTimeShowsTheHouseInTheTapsFrame) {
  HouseVillage v;
  v.siteData->BuildingTime = 0;
  v.Build(SiteJson("Site", "[6,0,0]", "TestHouseData"), R"("Site")", "");
  v.Step();
  // Fetched before the tap, since the site may be gone once the house stands.
  BasicHouse* house = v.scene->FindFirst<HouseSpawnPoint>()->House();
  v.Tap(kSiteAt);
  EXPECT_TRUE(house->Object().ActiveSelf());
  EXPECT_TRUE(v.Record().HouseDatas[0]->WasBuilt);
}

// The default wood is enough to build, as the test above shows, so the switched-off touch is what
// keeps the wood at 10 and the site idle.
TEST(ConstructionSite, IgnoresTapsWhileTouchIsOff) {
  HouseVillage v;
  v.Build(SiteJson("Site", "[6,0,0]", "TestHouseData"), R"("Site")", "");
  v.Step();
  EventManager::Instance()->InteractiveChange(false);  // another building's panel is open
  v.Tap(kSiteAt);
  EXPECT_EQ(v.scene->FindFirst<Player>()->Wood, 10);
  EXPECT_FALSE(v.scene->FindFirst<HouseSpawnPoint>()->BuildingInProcess());
}

TEST(ConstructionSite, BankSiteRaisesItsTutorialEventBeforeTheWoodTest) {
  HouseVillage v;
  auto bankData = std::make_shared<BankHouseData>();
  bankData->Id = "Bank";
  bankData->Name = "BankData";
  v.content->AddTuning(bankData);
  const std::string bank = R"({"name":"Bank","root":)" + HouseJson("Bank", "BankHouse", "BankData", "[0,0,0]") + "}";
  ASSERT_TRUE(v.content->AddTemplate(JsonValue::parse(bank), "Bank").Ok());
  // Replaces the fixture's house with the bank template before the scene is built, so that the
  // site raises a bank.
  v.siteData->HouseTemplate.Set(v.content->FindTemplate("Bank"));
  v.playerData->WoodStartCount = 3;  // not enough for 10
  v.Build(SiteJson("BankSite", "[6,0,0]", "BankData"), R"("BankSite")", "");
  v.Step();
  int started = 0;
  EventManager::Instance()->onBankBuildingStarted().Subscribe(v.scene->FindFirst<Player>()->WeakToken(), &started,
                                                              [&] { ++started; });
  v.Tap(kSiteAt);
  EXPECT_EQ(started, 0) << "not during the first start";
  // The flag is read at each tap, so setting it on the running scene is enough. Both following
  // taps count although 3 wood cannot pay for the site, which shows that the event does not depend
  // on the wood.
  v.gameData->FirstStart = true;
  v.Tap(kSiteAt);
  v.Tap(kSiteAt);
  EXPECT_EQ(started, 2) << "every tap while the flag is set";
  EXPECT_EQ(v.scene->FindFirst<Player>()->Wood, 3);
  EXPECT_FALSE(v.scene->FindFirst<HouseSpawnPoint>()->BuildingInProcess());
}

// Loads each saved list, compares the restored house with its labels, then saves again and
// compares the list written back. Records keep their saved order, and buildings missing from the
// save are appended with their defaults.
TEST(HouseRestore, BuildingsComeBackAsSaved) {
  constexpr int kIntMax = std::numeric_limits<int>::max();
  struct Case {
    const char* name;
    // Without a value no save is written and the village starts as a first launch.
    std::optional<std::string> savedHouses;  // the HouseDatas list of the save
    int level;
    bool built;
    int cost;
    const char* saved;  // the HouseDatas list after a save
    bool warns;
  };
  // Expected costs climb from 10 at level 1 to 21, 44 and, at level 8, 1784. At level 40 the cost
  // stops at the largest int rather than wrapping, and the level itself is kept without a warning.
  // Levels outside 1 to 100 are brought to the nearer end, so 0 becomes 1 and 2000000000 becomes
  // 100, each with one warning.
  const Case cases[] = {
      {"new game", std::nullopt, 1, false, 10,
       R"([{"Id":"TestHouse","Level":1,"WasBuilt":false},{"Id":"MainHouse","Level":1,"WasBuilt":true}])", false},
      {"built at level 3", R"([{"Id":"TestHouse","Level":3,"WasBuilt":true}])", 3, true, 44,
       R"([{"Id":"TestHouse","Level":3,"WasBuilt":true},{"Id":"MainHouse","Level":1,"WasBuilt":true}])", false},
      {"unbuilt at level 2", R"([{"Id":"MainHouse","Level":2,"WasBuilt":true},{"Id":"TestHouse","Level":2,"WasBuilt":false}])",
       2, false, 21, R"([{"Id":"MainHouse","Level":2,"WasBuilt":true},{"Id":"TestHouse","Level":2,"WasBuilt":false}])", false},
      {"built at level 8", R"([{"Id":"TestHouse","Level":8,"WasBuilt":true}])", 8, true, 1784,
       R"([{"Id":"TestHouse","Level":8,"WasBuilt":true},{"Id":"MainHouse","Level":1,"WasBuilt":true}])", false},
      {"level whose cost step overflows int", R"([{"Id":"TestHouse","Level":40,"WasBuilt":true}])", 40, true, kIntMax,
       R"([{"Id":"TestHouse","Level":40,"WasBuilt":true},{"Id":"MainHouse","Level":1,"WasBuilt":true}])", false},
      {"level 0 restored at 1", R"([{"Id":"TestHouse","Level":0,"WasBuilt":true}])", 1, true, 10,
       R"([{"Id":"TestHouse","Level":1,"WasBuilt":true},{"Id":"MainHouse","Level":1,"WasBuilt":true}])", true},
      {"absurd level lowered", R"([{"Id":"TestHouse","Level":2000000000,"WasBuilt":false}])", 100, false, kIntMax,
       R"([{"Id":"TestHouse","Level":100,"WasBuilt":false},{"Id":"MainHouse","Level":1,"WasBuilt":true}])", true},
      {"record no building uses is kept", R"([{"Id":"Ruins","Level":9,"WasBuilt":true}])", 1, false, 10,
       R"([{"Id":"Ruins","Level":9,"WasBuilt":true},{"Id":"TestHouse","Level":1,"WasBuilt":false},{"Id":"MainHouse","Level":1,"WasBuilt":true}])",
       false},
  };
  for (const Case& c : cases) {
    // Declared ahead of the village so that warnings logged while the scene is built and restored
    // are captured.
    LogCapture log;
    HouseVillage v;
    v.firstLaunch = !c.savedHouses;
    if (c.savedHouses) {
      v.Save(R"({"HouseDatas":)" + *c.savedHouses + R"(,"Money":10,"Wood":10,"CurrentDay":2,"FirstStart":false})");
    }
    v.Build(SiteJson("Site", "[6,0,0]", "TestHouseData") + "," + MainHouseJson(), R"("Site")", "MainHouse");
    // Looked up before the first step, because the site of a built house is gone after it.
    HouseSpawnPoint* site = v.scene->FindFirst<HouseSpawnPoint>();
    ASSERT_NE(site, nullptr) << c.name;
    auto* house = dynamic_cast<TestHouse*>(site->House());
    ASSERT_NE(house, nullptr) << c.name;
    v.Step();
    EXPECT_EQ(house->Object().ActiveSelf(), c.built) << c.name;
    EXPECT_EQ(v.scene->FindFirst<HouseSpawnPoint>() == nullptr, c.built) << c.name << ": a built house's site goes";
    EXPECT_EQ(house->BaseModel()->Level(), c.level) << c.name;
    EXPECT_EQ(house->BaseModel()->UpgradingCost(), c.cost) << c.name;
    EXPECT_EQ(Text(*v.scene, "TestHouse/Info/LevelText"), "LVL " + std::to_string(c.level)) << c.name;
    EXPECT_EQ(Text(*v.scene, "TestHouse/Info/CostText"), std::to_string(c.cost)) << c.name;
    EXPECT_EQ(log.CountContaining("' was saved at level"), c.warns ? 1 : 0) << c.name;
    // Quitting makes the scene write its save, which the next check reads.
    v.scene->Quit();
    // The comma after the list pins its end, so an extra record or a different order fails the
    // match.
    EXPECT_NE(v.SavedText().find(std::string(R"({"HouseDatas":)") + c.saved + ","), std::string::npos)
        << c.name << "\n" << v.SavedText();
  }
}

}  // namespace
}  // namespace hg::test
