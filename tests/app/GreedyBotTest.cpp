// The greedy bot plays the shipped village through the player's input path:
// taps land on what it can afford, in the order a greedy player takes them.
#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/GameSession.h"
#include "app/GreedyBot.h"
#include "app/HeadlessHost.h"
#include "app/IdleBot.h"
#include "app/StateDump.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/UiButton.h"
#include "support/ShippedVillage.h"

namespace hg::test {
namespace {

/// The headless host, noting every press and every button clicked.
class RecordingDriver final : public ScriptDriver {
 public:
  explicit RecordingDriver(HeadlessHost& host) : host_(host) {}
  Scene& ScriptScene() override { return host_.ScriptScene(); }
  bool ScriptFrame() override { return host_.ScriptFrame(); }
  double ScriptTime() const override { return host_.ScriptTime(); }
  float ScriptFrameDt() const override { return host_.ScriptFrameDt(); }
  void PointerPress(Vec2 at) override {
    input.push_back("press");
    host_.PointerPress(at);
  }
  void PointerMove(Vec2 at) override { host_.PointerMove(at); }
  void PointerRelease(Vec2 at) override { host_.PointerRelease(at); }
  bool ClickButton(UiButton& button) override {
    if (input.empty() || input.back() != "click " + button.Object().Name()) input.push_back("click " + button.Object().Name());
    return host_.ClickButton(button);
  }
  void EndRun(bool quit) override { host_.EndRun(quit); }

  std::vector<std::string> input;  // repeated clicks of one button noted once

 private:
  HeadlessHost& host_;
};

struct Village {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<HeadlessHost> host;
  std::unique_ptr<RecordingDriver> driver;

  /// The shipped village with `overrides`; past its tutorial when `tutorialDone`
  /// (a save of day 1 with nothing built, so the wallet holds the start counts).
  explicit Village(std::vector<std::string> overrides, bool tutorialDone = true) {
    const char* saved = R"({"HouseDatas":[],"Money":0,"Wood":0,"CurrentDay":1,"FirstStart":false})";
    session = StartShippedVillage({.saved = tutorialDone ? saved : "", .overrides = std::move(overrides)});
    host = std::make_unique<HeadlessHost>(*session, 1.f / 30.f);
    driver = std::make_unique<RecordingDriver>(*host);
    host->ScriptFrame();  // the tutorial lets touch on before the first frame
  }
  OrderedJsonValue State() const { return BuildStateDump(session->GetScene()); }
};

const std::vector<std::string> kNoTutorial = {"PlayerData.MoneyStartCount=0"};

std::vector<std::string> With(std::vector<std::string> base, std::initializer_list<std::string> more) {
  base.insert(base.end(), more);
  return base;
}

TEST(GreedyBot, TapsOnlyWhatItCanAfford) {
  struct Case {
    const char* name;
    std::vector<std::string> overrides;
    std::vector<std::string> moves;
    std::vector<std::string> input;
  };
  const Case cases[] = {
      {"a site costs 10 wood; 9 buy nothing", With(kNoTutorial, {"PlayerData.WoodStartCount=9"}), {}, {}},
      {"10 wood raise the first site", With(kNoTutorial, {"PlayerData.WoodStartCount=10"}), {"build Sawmill"},
       {"press"}},
      {"the cheapest site first",
       With(kNoTutorial, {"PlayerData.WoodStartCount=12", "SmithySiteData.WoodCost=5"}), {"build Smithy"}, {"press"}},
      {"an upgrade costs 10 money; 9 buy nothing",
       {"PlayerData.WoodStartCount=0", "PlayerData.MoneyStartCount=9"}, {}, {}},
      {"10 money upgrade the main house through its panel",
       {"PlayerData.WoodStartCount=0", "PlayerData.MoneyStartCount=10"},
       {"upgrade MainHouse"}, {"press", "click UpgradeButton"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Village v(c.overrides);
    GreedyBot bot;
    ASSERT_TRUE(bot.Act(*v.driver));
    EXPECT_EQ(bot.Moves(), c.moves);
    EXPECT_EQ(v.driver->input, c.input);
  }
}

TEST(GreedyBot, BuildsEverySiteThenUpgradesThenSellsTheWoodNoSiteNeeds) {
  Village v(With(kNoTutorial, {"PlayerData.WoodStartCount=1000", "PlayerData.MoneyStartCount=10",
                               "SawmillSiteData.BuildingTime=0", "SmithySiteData.BuildingTime=0",
                               "TowersHouseSiteData.BuildingTime=0", "BankSiteData.BuildingTime=0"}));
  GreedyBot bot;
  for (int look = 0; look < 6; ++look) ASSERT_TRUE(bot.Act(*v.driver));
  // Four sites of 10 wood in scene order, the 10 money on the main house,
  // then the 960 wood left sold in lots of 10 (1 money each at level 1).
  EXPECT_EQ(bot.Moves(), (std::vector<std::string>{"build Sawmill", "build Smithy", "build TowersHouse", "build Bank",
                                                   "upgrade MainHouse", "sell wood x96"}));
  std::vector<std::string> lastVisit(v.driver->input.end() - 3, v.driver->input.end());
  EXPECT_EQ(lastVisit, (std::vector<std::string>{"press", "click WoodToMoneyButton", "click CloseButton"}));
  auto state = v.State();
  EXPECT_EQ(state["wood"], 0);
  EXPECT_EQ(state["money"], 96);
  EXPECT_TRUE(state["houses"]["MainHouse"]["upgrading"].get<bool>());
  for (const char* id : {"Sawmill", "Smithy", "TowersHouse", "Bank"}) EXPECT_TRUE(state["houses"][id]["built"].get<bool>()) << id;
}

TEST(GreedyBot, PlaysTheFirstRunTutorialAsAPlayerWould) {
  // Touch is off during the opening tour; then only the bank's site and,
  // once it is tapped, the main house react, so those are its first moves.
  Village v({}, false);
  GreedyBot bot;
  HeadlessHost::Limits limits;
  limits.seconds = 20;
  v.host->Run(nullptr, limits, &bot);
  ASSERT_GE(bot.Moves().size(), 2u);
  EXPECT_EQ(bot.Moves()[0], "build Bank");
  EXPECT_EQ(bot.Moves()[1], "upgrade MainHouse");
  auto state = v.State();
  EXPECT_FALSE(state["firstStart"].get<bool>());
  EXPECT_TRUE(state["houses"]["MainHouse"]["upgrading"].get<bool>());
}

TEST(GreedyBot, SameSeedSameMovesAndTheIdleBotTouchesNothing) {
  std::vector<std::string> runs[2];
  for (auto& moves : runs) {
    Village v({"Game.dailyTime=20"}, false);
    GreedyBot bot;
    HeadlessHost::Limits limits;
    limits.days = 2;
    v.host->Run(nullptr, limits, &bot);
    moves = bot.Moves();
    moves.push_back(v.State().dump());
  }
  EXPECT_GT(runs[0].size(), 3u);
  EXPECT_EQ(runs[0], runs[1]);

  // With plenty to spend, the idle player still builds and upgrades nothing.
  Village idle({"PlayerData.WoodStartCount=100", "PlayerData.MoneyStartCount=100"});
  IdleBot bot;
  HeadlessHost::Limits limits;
  limits.seconds = 30;
  idle.host->Run(nullptr, limits, &bot);
  auto state = idle.State();
  EXPECT_GE(state["wood"].get<int>(), 100);
  EXPECT_EQ(state["money"], 100);
  EXPECT_FALSE(state["houses"]["MainHouse"]["upgrading"].get<bool>());
  EXPECT_FALSE(state["houses"]["Sawmill"]["built"].get<bool>());
}

}  // namespace
}  // namespace hg::test
