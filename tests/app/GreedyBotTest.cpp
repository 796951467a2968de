// The greedy bot plays the shipped village through the player's input path:
// taps land on what it can afford, in the order a greedy player takes them.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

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
  bool ScriptFrame() override { return host_.ScriptTime() < endAt && host_.ScriptFrame(); }
  double ScriptTime() const override { return host_.ScriptTime(); }
  float ScriptFrameDt() const override { return host_.ScriptFrameDt(); }
  void PointerPress(Vec2 at) override {
    input.push_back("press");
    times.push_back(host_.ScriptTime());
    host_.PointerPress(at);
  }
  void PointerMove(Vec2 at) override { host_.PointerMove(at); }
  void PointerRelease(Vec2 at) override { host_.PointerRelease(at); }
  bool ClickButton(UiButton& button) override {
    if (input.empty() || input.back() != "click " + button.Object().Name()) input.push_back("click " + button.Object().Name());
    times.push_back(host_.ScriptTime());
    return host_.ClickButton(button);
  }
  void EndRun(bool quit) override { host_.EndRun(quit); }

  std::vector<std::string> input;  // repeated clicks of one button noted once
  std::vector<double> times;       // of every press and click
  double endAt = 1e9;              // script time at which the run ends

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

TEST(GreedyBot, BuildsEverySiteThenUpgradesThenSellsTheWoodNoSiteNeedsAtAPersonsPace) {
  Village v(With(kNoTutorial, {"PlayerData.WoodStartCount=3000", "PlayerData.MoneyStartCount=10",
                               "SawmillSiteData.BuildingTime=0", "SmithySiteData.BuildingTime=0",
                               "TowersHouseSiteData.BuildingTime=0", "BankSiteData.BuildingTime=0"}));
  GreedyBot bot;
  for (int look = 0; look < 6; ++look) ASSERT_TRUE(bot.Act(*v.driver));
  // Four sites of 10 wood in scene order, the 10 money on the main house,
  // then one hold of the bank's sell button (1 money for 30 wood at level
  // 1): let go after five seconds, at the held button's pace (one trade at
  // the press, then 2 a second rising to 20), with 32 of the 98 lots unsold.
  EXPECT_EQ(bot.Moves(), (std::vector<std::string>{"build Sawmill", "build Smithy", "build TowersHouse", "build Bank",
                                                   "upgrade MainHouse", "sell wood x66"}));
  std::vector<std::string> lastVisit(v.driver->input.end() - 2, v.driver->input.end());
  EXPECT_EQ(lastVisit, (std::vector<std::string>{"press", "click CloseButton"}));
  auto state = v.State();
  EXPECT_EQ(state["money"], 66);
  EXPECT_GE(state["wood"].get<int>(), 960);
  EXPECT_TRUE(state["houses"]["MainHouse"]["upgrading"].get<bool>());
  for (const char* id : {"Sawmill", "Smithy", "TowersHouse", "Bank"}) EXPECT_TRUE(state["houses"][id]["built"].get<bool>()) << id;
  // Four taps a second at most: press, click and hold each count as one
  // (the hold's tap is the bank's own press, between the last two noted).
  const auto& t = v.driver->times;
  for (size_t i = 1; i < t.size(); ++i) EXPECT_GE(t[i] - t[i - 1], GreedyBot::kTapInterval - 1e-9) << "input " << i;
  EXPECT_GE(t.back() - t[t.size() - 2], GreedyBot::kLongestHold) << "the close waits for the hold to end";
  EXPECT_EQ(bot.Taps(), static_cast<long long>(t.size()) + 1);
}

TEST(GreedyBot, TheCasualPlayerPlaysTwentySecondsOfEveryFiveMinutes) {
  // Plenty to spend and nothing to wait for, so every look finds a move.
  Village v(With(kNoTutorial, {"PlayerData.WoodStartCount=100000", "PlayerData.MoneyStartCount=100000",
                               "Game.dailyTime=1000"}));
  GreedyBot bot(BotPace::Casual());
  const double start = v.host->ScriptTime();
  v.driver->endAt = start + 700;
  bot.Play(*v.driver);
  std::set<int> spells;
  for (double at : v.driver->times) {
    const double since = at - start;
    spells.insert(static_cast<int>(since / 300));
    // A move begun within the twenty seconds ends its few taps just after.
    EXPECT_LT(std::fmod(since, 300.0), 22.0) << "input at " << since << " s";
  }
  EXPECT_EQ(spells, (std::set<int>{0, 1, 2}));
}

TEST(GreedyBot, LeavesTheKindsItSkipsAloneAndSavesForTheOnesItPutsFirst) {
  struct Case {
    std::vector<std::string> skip;
    std::vector<std::string> moves;
    std::vector<std::string> first{};
    int bankCost = 10;
  };
  const Case cases[] = {
      {{},
       {"build Sawmill", "build Smithy", "build TowersHouse", "build Bank", "upgrade MainHouse", "upgrade Sawmill",
        "upgrade Smithy"}},
      {{"Smithy", "towers_house"},
       {"build Sawmill", "build Bank", "upgrade MainHouse", "upgrade Sawmill", "upgrade Bank"}},
      {{"main house", "Sawmill"},
       {"build Smithy", "build TowersHouse", "build Bank", "upgrade Smithy", "upgrade TowersHouse", "upgrade Bank"}},
      // The bank first: its 25 leave 5, which buy nothing else.
      {{}, {"build Sawmill", "build Smithy", "build TowersHouse", "build Bank", "upgrade Bank"}, {"Bank"}, 25},
      // The 30 money wait for the bank's 50 rather than buy three upgrades.
      {{}, {"build Sawmill", "build Smithy", "build TowersHouse", "build Bank"}, {"Bank"}, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moves.front());
    Village v(With(kNoTutorial, {"PlayerData.WoodStartCount=40", "PlayerData.MoneyStartCount=30",
                                 "SawmillSiteData.BuildingTime=0", "SmithySiteData.BuildingTime=0",
                                 "TowersHouseSiteData.BuildingTime=0", "BankSiteData.BuildingTime=0",
                                 "SawmillHouseData.UpgradingCost=10", "SmithyHouseData.UpgradingCost=10",
                                 "TowersHouseData.UpgradingCost=10",
                                 "BankHouseData.UpgradingCost=" + std::to_string(c.bankCost)}));
    GreedyBot bot(BotPace::Greedy(), {c.skip, c.first});
    for (size_t look = 0; look < c.moves.size() + 2; ++look) ASSERT_TRUE(bot.Act(*v.driver));
    EXPECT_EQ(bot.Moves(), c.moves);
  }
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
