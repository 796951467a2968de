// A building's upgrade as the player makes it: the tap that opens the panel,
// the button that follows the wallet, the payment, the countdown, the new
// level on the labels and skin, and the level in the saved record.
#include <gtest/gtest.h>

#include <vector>

#include "HouseVillage.h"
#include "buildings/MainHouse.h"
#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "core/Player.h"
#include "interaction/InteractiveComponent.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/UiButton.h"
#include "platform/view/Pointer.h"

namespace hg::test {
namespace {

constexpr Vec3 kMainHouseAt{0, 0, 0};
const char* kLevel4 =
    R"({"HouseDatas":[{"Id":"MainHouse","Level":4,"WasBuilt":true}],"Money":91,"Wood":10,"CurrentDay":1,"FirstStart":false})";

class MainHouseUpgrade : public ::testing::Test {
 protected:
  void SetUp() override {
    v.mainHouseData->BuildingTime = 3;  // 3 x 1.3 truncates back to 3 at every level
    v.Save(kLevel4);
    v.Build(MainHouseJson(), "", "MainHouse");
    v.Step();  // first frame: the tutorial manager switches touch on
    house = v.scene->FindFirst<MainHouse>();
    ASSERT_NE(house, nullptr);
  }
  std::string Text(const char* path) { return v.scene->FindByPath(path)->GetComponent<TextLabel>()->Text(); }
  bool Active(const char* path) { return v.scene->FindByPath(path)->ActiveSelf(); }
  UiButton& Button(const char* path) { return *v.scene->FindByPath(path)->GetComponent<UiButton>(); }
  Player& Wallet() { return *v.scene->FindFirst<Player>(); }
  bool Interactive() { return house->Object().GetComponent<InteractiveComponent>()->Interactive(); }
  std::vector<int> ActiveSkins() {
    std::vector<int> on;
    for (int i = 0; i < 5; ++i) {
      if (Active(("MainHouse/Skins/S" + std::to_string(i)).c_str())) on.push_back(i);
    }
    return on;
  }

  HouseVillage v;
  MainHouse* house = nullptr;
};

TEST_F(MainHouseUpgrade, FromTapToSavedLevel) {
  EXPECT_EQ(Text("MainHouse/Info/LevelText"), "LVL 4");
  EXPECT_EQ(Text("MainHouse/Info/CostText"), "92");
  EXPECT_EQ(Text("MainHouse/CitizensA"), "8");
  EXPECT_EQ(ActiveSkins(), std::vector<int>{1});
  EXPECT_FALSE(Active("MainHouse/Panel"));

  // A tap opens the panel and switches touch off everywhere.
  v.Tap(kMainHouseAt);
  ASSERT_TRUE(house->UpgradePanelShown());
  EXPECT_FALSE(Interactive());

  // 91 money against a cost of 92: the button does nothing until the wallet
  // reaches the cost exactly.
  UiButton& upgrade = Button("MainHouse/Panel/UpgradeButton");
  EXPECT_FALSE(upgrade.Interactable());
  EXPECT_FALSE(upgrade.Click());
  Wallet().IncreaseMoney(1);
  EXPECT_TRUE(upgrade.Interactable());

  ASSERT_TRUE(upgrade.Click());
  // Started: paid, short pulse, panel closed, touch back on, countdown shown.
  EXPECT_EQ(Wallet().Money, 0);
  EXPECT_EQ(v.haptics->requests, std::vector<HapticKind>{HapticKind::ShortPulse});
  EXPECT_FALSE(house->UpgradePanelShown());
  EXPECT_TRUE(Interactive());
  EXPECT_TRUE(Active("MainHouse/BuildingUI"));
  EXPECT_FALSE(Active("MainHouse/Info"));
  EXPECT_EQ(Text("MainHouse/BuildingUI/TimeText"), "Building: 3 sec");
  EXPECT_FALSE(upgrade.Interactable());
  SceneObject* effect = v.scene->FindByPath("Effect");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->Node().Position(), (Vec3{0, 3.5f, 0}));
  EXPECT_EQ(v.Record().HouseDatas[0]->Level, 4);

  // Taps on an upgrading building are ignored, even with money again.
  Wallet().IncreaseMoney(500);
  EXPECT_FALSE(upgrade.Interactable());
  v.Tap(kMainHouseAt);  // 0.5 s
  EXPECT_FALSE(house->UpgradePanelShown());

  std::vector<std::string> countdown{Text("MainHouse/BuildingUI/TimeText")};
  for (int i = 0; i < 8; ++i) {  // to 2.5 s after the click
    v.Step();
    if (countdown.back() != Text("MainHouse/BuildingUI/TimeText")) countdown.push_back(Text("MainHouse/BuildingUI/TimeText"));
  }
  EXPECT_EQ(countdown, (std::vector<std::string>{"Building: 3 sec", "Building: 2 sec", "Building: 1 sec"}));
  EXPECT_EQ(house->Level(), 4);
  EXPECT_EQ(v.haptics->requests.size(), 1u);

  v.Step(3);  // 3.25 s after the click
  EXPECT_EQ(house->Level(), 5);
  EXPECT_EQ(v.Record().HouseDatas[0]->Level, 5) << "the saved record is changed in place";
  EXPECT_EQ(v.haptics->requests, (std::vector<HapticKind>{HapticKind::ShortPulse, HapticKind::Standard}));
  EXPECT_EQ(Text("MainHouse/Info/LevelText"), "LVL 5");
  EXPECT_EQ(Text("MainHouse/Info/CostText"), "193");
  EXPECT_EQ(Text("MainHouse/CitizensA"), "10");
  EXPECT_EQ(Text("MainHouse/CitizensB"), "10");
  EXPECT_EQ(ActiveSkins(), std::vector<int>{2});
  EXPECT_FALSE(Active("MainHouse/BuildingUI"));
  EXPECT_TRUE(Active("MainHouse/Info"));
  EXPECT_EQ(v.scene->FindByPath("Effect"), nullptr) << "the effect lives the building time";
  EXPECT_TRUE(upgrade.Interactable()) << "500 money against 193";
  EXPECT_EQ(EntitiesManager::Instance()->Citizens.size(), 10u);

  // The next save stores the new level.
  v.scene->Quit();
  EXPECT_NE(v.SavedText().find(R"({"Id":"MainHouse","Level":5,"WasBuilt":true})"), std::string::npos) << v.SavedText();
}

TEST_F(MainHouseUpgrade, QuittingDuringAnUpgradeSavesThePaymentWithTheWorkBesideIt) {
  Wallet().IncreaseMoney(1);
  v.Tap(kMainHouseAt);
  ASSERT_TRUE(Button("MainHouse/Panel/UpgradeButton").Click());
  v.Step(4);  // 1 s into the 3 s upgrade
  v.scene->Quit();
  // The progress text is as it always was: the old level, the money paid.
  EXPECT_NE(v.SavedText().find(R"({"Id":"MainHouse","Level":4,"WasBuilt":true}],"Money":0)"), std::string::npos)
      << v.SavedText();
  EXPECT_EQ(v.store->GetString("WorkUnderWay", ""),
            R"({"Works":[{"Id":"MainHouse","Kind":"Upgrade","Money":92,"Wood":0,"TimeLeft":2.0}]})");
}

TEST_F(MainHouseUpgrade, CloseButtonHidesThePanelAndSwitchesTouchBackOn) {
  v.Tap(kMainHouseAt);
  ASSERT_TRUE(house->UpgradePanelShown());
  ASSERT_TRUE(Button("MainHouse/Panel/CloseButton").Click());
  EXPECT_FALSE(house->UpgradePanelShown());
  EXPECT_TRUE(Interactive());
  EXPECT_EQ(house->Level(), 4);
}

TEST_F(MainHouseUpgrade, TapRuleSumsThePointerOffsetEveryFrame) {
  struct Case {
    const char* name;
    float offset;    // pixels from the press point, held after the press
    int heldFrames;  // frames at that offset before the release at the press point
    bool opens;
  };
  // Travel is the offset summed once per frame: offset x heldFrames here.
  const Case cases[] = {
      {"still tap", 0, 1, true},
      {"5 px for 20 frames: 100, not above the limit", 5, 20, true},
      {"5 px for 25 frames: 125", 5, 25, false},
      {"drag of 150 px and back", 150, 1, false},
  };
  for (const Case& c : cases) {
    const Vec2 at = v.ScreenOf(kMainHouseAt);
    Pointer& pointer = Pointer::Of(*v.scene);
    pointer.Press(at);
    v.Step();
    pointer.Move(at + Vec2{0, c.offset});
    v.Step(c.heldFrames);
    pointer.Release(at);
    v.Step();
    EXPECT_EQ(house->UpgradePanelShown(), c.opens) << c.name;
    house->HideUpgradeUI();
  }
}

TEST_F(MainHouseUpgrade, ReleaseOverTheHouseOpensOnlyAfterAnEarlierPressOnIt) {
  const Vec2 onHouse = v.ScreenOf(kMainHouseAt);
  const Vec2 beside = onHouse + Vec2{60, 0};  // off the house, within tap travel of it
  const Vec2 far{5, 5};
  Pointer& pointer = Pointer::Of(*v.scene);
  // Press beside the house, release over it: nothing.
  pointer.Press(beside);
  v.Step();
  pointer.Release(onHouse);
  v.Step();
  EXPECT_FALSE(house->UpgradePanelShown());
  // A drag that began on the house leaves its press pending...
  pointer.Press(onHouse);
  v.Step();
  pointer.Release(far);
  v.Step();
  EXPECT_FALSE(house->UpgradePanelShown());
  // ... so now a press beside it and a release over it open the panel.
  pointer.Press(beside);
  v.Step();
  pointer.Release(onHouse);
  v.Step();
  EXPECT_TRUE(house->UpgradePanelShown());
}

TEST_F(MainHouseUpgrade, PressTakenByTheInterfaceIsNoTap) {
  const Vec2 at = v.ScreenOf(kMainHouseAt);
  Pointer::Of(*v.scene).Press(at, /*takenByUi=*/true);
  v.Step();
  Pointer::Of(*v.scene).Release(at);
  v.Step();
  EXPECT_FALSE(house->UpgradePanelShown());
}

TEST(HouseTutorial, MilestonesOnlyForTheMainHouseDuringTheFirstStart) {
  HouseVillage v;
  v.Build(MainHouseJson() + "," + HouseJson("Other", "TestHouse", "TestHouseData", "[6,0,0]"), "", "MainHouse");
  // The "Other" house is no construction site's; give it a record by hand.
  auto record = std::make_shared<HouseData>();
  record->WasBuilt = true;
  v.scene->FindByPath("Other")->GetComponent<TestHouse>()->InitState(record);
  v.Step();
  auto& hub = *EventManager::Instance();
  int clicks = 0, upgrades = 0;
  const auto token = v.scene->FindFirst<Player>()->WeakToken();
  hub.onMainHouseFirstClick().Subscribe(token, &clicks, [&] { ++clicks; });
  hub.onMainHouseFirstUpgrade().Subscribe(token, &upgrades, [&] { ++upgrades; });

  struct Step {
    bool firstStart;
    Vec3 at;
    const char* house;
    bool upgrade;
    int clicks, upgrades;
  };
  const Step steps[] = {
      {false, {0, 0, 0}, "MainHouse", false, 0, 0},
      {true, {6, 0, 0}, "Other", true, 0, 0},
      {true, {0, 0, 0}, "MainHouse", false, 1, 0},
      {true, {0, 0, 0}, "MainHouse", true, 2, 1},
  };
  for (const Step& s : steps) {
    v.gameData->FirstStart = s.firstStart;
    v.Tap(s.at);
    auto* tapped = v.scene->FindByPath(s.house)->GetComponent<BasicHouse>();
    EXPECT_TRUE(tapped->UpgradePanelShown()) << s.house;
    if (s.upgrade) tapped->Upgrade();
    tapped->HideUpgradeUI();
    EXPECT_EQ(clicks, s.clicks) << s.house << " first start " << s.firstStart;
    EXPECT_EQ(upgrades, s.upgrades) << s.house << " first start " << s.firstStart;
  }
}

}  // namespace
}  // namespace hg::test
