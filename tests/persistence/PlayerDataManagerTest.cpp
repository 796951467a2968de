// Loading and saving progress in a village of managers only, with the store in memory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/GameSession.h"
#include "core/Game.h"
#include "core/Player.h"
#include "interaction/TutorialManager.h"
#include "persistence/PlayerDataManager.h"
#include "platform/scene/Log.h"
#include "platform/store/SaveHistory.h"

namespace hg {
namespace {

constexpr float kDt = 0.25f;  // exact in binary, so times below are exact

std::string Assets() { return HG_PERSISTENCE_TEST_ASSETS; }

// Starting the session in the constructor means progress has already been loaded when a test gets
// its Village. Tests then read the wallet, the day and the first-run flag from the live scene, and
// read the stored text from the same store the session uses.
struct Village {
  std::shared_ptr<PrefStore> store;
  std::unique_ptr<GameSession> session;

  explicit Village(std::optional<std::string> savedText = std::nullopt, std::vector<std::string> overrides = {},
                   std::shared_ptr<PrefStore> withStore = nullptr) {
    // A store passed in keeps whatever the test put there beforehand, such as text under another
    // key. Without one, the village gets its own in-memory store, so tests share nothing.
    store = withStore ? std::move(withStore) : std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
    // The text has to be in the store before the session starts, because progress is read while
    // the scene is being created. With nullopt the key stays absent, which is the first-launch
    // case.
    if (savedText) {
      EXPECT_TRUE(store->SetString("PlayerData", *savedText));
      EXPECT_TRUE(store->Flush());
    }
    SessionConfig config;
    config.assetsDir = Assets();
    config.scenePath = Assets() + "/scenes/managers.json";
    config.store = store;
    config.overrides = std::move(overrides);
    auto started = GameSession::Start(config);
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(started.Ok()) << (started.Ok() ? "" : started.Error());
    session = std::move(started).Value();
  }
  Player& Wallet() { return *session->GetScene().FindFirst<Player>(); }
  Game& Cycle() { return *session->GetScene().FindFirst<Game>(); }
  bool FirstStart() { return session->GetScene().FindFirst<TutorialManager>()->GameData->FirstStart; }
  std::string Saved() { return store->GetString("PlayerData", ""); }
  // Steps until the scene time reaches the given time. The 1e-9 tolerance keeps a rounding error
  // from adding one more step. From 21 to 22.5 this makes six steps of 0.25. The clock must be
  // running: with the time scale at 0 the loop would not end.
  void StepUntil(double time) {
    while (session->GetScene().Time().time + 1e-9 < time) session->Step(kDt);
  }
};

TEST(PlayerDataManager, LoadsWhatTheStoreHolds) {
  struct Case {
    const char* name;
    std::optional<std::string> saved;
    int money, wood, day;
    bool firstStart;
  };
  // An amount or day that is not above zero gives way to the starting value: Wood 0 and Money -4
  // both load as 10, and day 0 as 1, while Wood 7 stays 7. Members missing from the text end up
  // the same way, and a missing FirstStart counts as true.
  const Case cases[] = {
      {"first launch", std::nullopt, 10, 10, 1, true},
      {"saved game", R"({"HouseDatas":[],"Money":25,"Wood":0,"CurrentDay":3,"FirstStart":false})", 25, 10, 3, false},
      {"day 0 and negative amounts", R"({"Money":-4,"Wood":7,"CurrentDay":0})", 10, 7, 1, true},
      // Nesting the reader never walks costs nothing, however deep.
      {"deep unknown member",
       R"({"Money":25,"Extra":)" + std::string(200000, '[') + std::string(200000, ']') + R"(,"CurrentDay":4})", 25, 10, 4,
       true},
  };
  for (const Case& c : cases) {
    Village v(c.saved);
    // Loaded during the creation steps, before any frame.
    EXPECT_EQ(v.Wallet().Money, c.money) << c.name;
    EXPECT_EQ(v.Wallet().Wood, c.wood) << c.name;
    EXPECT_EQ(v.Cycle().CurrentDay, c.day) << c.name;
    EXPECT_EQ(v.FirstStart(), c.firstStart) << c.name;
  }
}

// Lists the set-aside copies as "reason:text" in the order the history returns them. Ordinary good
// saves are filtered out, so tests can compare the whole list even after a successful save.
std::vector<std::string> KeptAside(PrefStore& store) {
  std::vector<std::string> texts;
  auto copies = SaveHistory(store, "PlayerData").List();
  EXPECT_TRUE(copies.Ok());
  for (const SavedCopy& c : copies.Value()) {
    if (c.Reason != SaveHistory::kGoodSave) texts.push_back(c.Reason + ":" + c.Text);
  }
  return texts;
}

TEST(PlayerDataManager, UnreadableSaveIsKeptAsideAndANewGameStarts) {
  LogCapture log;
  // The closing brace is missing, so the text is not valid JSON at all. This differs from a
  // well-formed text with one bad field, which is restored in part.
  const std::string corrupt = R"({"HouseDatas":[],"Money":"lots")";
  Village v(corrupt);
  EXPECT_EQ(v.Wallet().Money, 10);
  EXPECT_EQ(KeptAside(*v.store), std::vector<std::string>{"unreadable:" + corrupt});
  EXPECT_EQ(log.CountContaining("it is kept in the save history"), 1);
  // The next save writes a fresh record but the old text stays aside.
  v.session->Quit();
  EXPECT_EQ(v.Saved(), R"({"HouseDatas":[],"Money":10,"Wood":10,"CurrentDay":1,"FirstStart":true})");
  // Comparing the whole list also shows that quitting did not add the same unreadable text a
  // second time.
  EXPECT_EQ(KeptAside(*v.store), std::vector<std::string>{"unreadable:" + corrupt});
}

TEST(PlayerDataManager, TextKeptAsideByAnOlderBuildMovesIntoTheHistory) {
  auto store = std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
  ASSERT_TRUE(store->SetString("PlayerData.unreadable", "{old"));
  ASSERT_TRUE(store->Flush());
  // Two unreadable texts meet here: "{old" under the separate key and "{new" as the current save.
  // Both must end up in the history, with "{new" listed first.
  Village v(std::string("{new"), {}, store);
  EXPECT_EQ(KeptAside(*store), (std::vector<std::string>{"unreadable:{new", "unreadable:{old"}));
  // The text is moved, not copied: the separate key must be gone once the history holds it.
  EXPECT_FALSE(store->HasKey("PlayerData.unreadable"));
}

// A field that does not fit costs only itself: it takes its default with a
// warning naming it, the others are restored, and the text is kept aside.
TEST(PlayerDataManager, AFieldThatDoesNotFitTakesItsDefaultAndTheRestIsRestored) {
  struct Case {
    const char* name;
    std::string money, day, level;  // the members' texts
    int expectMoney, expectDay, expectLevel;
    const char* warning;
  };
  // "25.0" is refused although its value is whole, because it is written as a fraction. 3000000000
  // is past 2147483647, the largest 32-bit int. A refused Money or CurrentDay becomes 0 in the
  // record, and the village then starts with its usual 10 coins or day 1. A refused Level becomes
  // 1.
  const Case cases[] = {
      {"level as text", "40", "5", R"("3")", 40, 5, 1, "/HouseDatas/0/Level: expected an integer, got string"},
      {"money with a fraction", "25.0", "5", "3", 10, 5, 3, "/Money: expected an integer, got number 25.0"},
      {"money past an int", "3000000000", "5", "3", 10, 5, 3, "/Money: integer 3000000000 is out of range"},
      {"day as text", "40", R"("7")", "3", 40, 1, 3, "/CurrentDay: expected an integer, got string"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // The members are spliced in as raw JSON, so the quotes inside a case's text decide its type:
    // "3" in quotes gives a string, a bare 3 gives a number.
    const std::string text = R"({"HouseDatas":[{"Id":"main","Level":)" + c.level + R"(,"WasBuilt":true}],"Money":)" +
                             c.money + R"(,"Wood":12,"CurrentDay":)" + c.day + R"(,"FirstStart":false})";
    Village v(text);
    EXPECT_EQ(v.Wallet().Money, c.expectMoney) << c.name;
    EXPECT_EQ(v.Wallet().Wood, 12) << c.name;
    EXPECT_EQ(v.Cycle().CurrentDay, c.expectDay) << c.name;
    EXPECT_FALSE(v.FirstStart()) << c.name << ": the tutorial must not start again";
    auto& houses = v.session->GetScene().FindFirst<PlayerDataManager>()->GetPlayerData().HouseDatas;
    ASSERT_EQ(houses.size(), 1u) << c.name;
    EXPECT_EQ(houses[0]->Id, "main");
    EXPECT_EQ(houses[0]->Level, c.expectLevel) << c.name;
    EXPECT_TRUE(houses[0]->WasBuilt);
    EXPECT_EQ(log.CountContaining(c.warning), 1) << c.name;
    EXPECT_EQ(log.CountContaining("the fields named take their defaults"), 1) << c.name;
    // A partly restored save is filed under the same reason as a wholly unreadable one, with its
    // complete original text.
    EXPECT_EQ(KeptAside(*v.store), std::vector<std::string>{"unreadable:" + text}) << c.name;
  }
}

// A number no parser can hold makes the whole text unreadable: kept aside, and
// a new game starts (rather than the game aborting at every launch).
TEST(PlayerDataManager, ANumberBeyondADoubleIsAnUnreadableSave) {
  LogCapture log;
  // 1e400 is well-formed JSON but exceeds the largest double, about 1.8e308.
  const std::string text = R"({"HouseDatas":[],"Money":1e400,"Wood":3,"CurrentDay":9,"FirstStart":false})";
  Village v(text);
  EXPECT_EQ(v.Wallet().Money, 10);
  // Day 9 is valid on its own, so finding day 1 shows that nothing of the text was used.
  EXPECT_EQ(v.Cycle().CurrentDay, 1);
  EXPECT_EQ(KeptAside(*v.store), std::vector<std::string>{"unreadable:" + text});
  EXPECT_EQ(log.CountContaining("/Money: number 1e400 is out of range"), 1);
}

TEST(PlayerDataManager, WalletChangesSaveAtMostOncePerInterval) {
  Village v;
  // Each change adds one coin; the stored money tells which changes saved.
  struct Step {
    double at;
    int storedMoneyAfter;  // 0: nothing stored yet
  };
  // The third coin, at 12 s, saves 10 + 3 = 13. The change at 21 s comes only 9 s later and is not
  // stored. The one at 22.5 s comes 10.5 s after the last save and stores 15, which includes the
  // coin from 21 s.
  const Step steps[] = {{4, 0}, {8, 0}, {12, 13}, {21, 13}, {22.5, 15}};
  for (const Step& s : steps) {
    v.StepUntil(s.at);
    v.Wallet().IncreaseMoney(1);
    std::string saved = v.Saved();
    if (s.storedMoneyAfter == 0) {
      EXPECT_EQ(saved, "") << "change at " << s.at;
    } else {
      EXPECT_NE(saved.find("\"Money\":" + std::to_string(s.storedMoneyAfter) + ","), std::string::npos)
          << "change at " << s.at << ": " << saved;
    }
  }
}

TEST(PlayerDataManager, ExactlyTheIntervalDoesNotSave) {
  // The override fixes the interval at 10 s, and quarter-second steps land exactly on 11 and 21,
  // so the gap equals the interval without rounding.
  Village v(std::nullopt, {"PlayerDataManager.minimalSecondsToSave=10"});
  v.StepUntil(11);
  v.Wallet().IncreaseWood(1);  // saves at 11
  v.StepUntil(21);
  v.Wallet().IncreaseWood(1);  // 10 s later: not more than 10
  // The wallet holds 12 wood by now. The stored 11 shows that the second change did not save, so
  // the comparison must stay strict.
  EXPECT_NE(v.Saved().find("\"Wood\":11,"), std::string::npos) << v.Saved();
}

TEST(PlayerDataManager, DuskAndDawnSaveTheDay) {
  // With this setting dusk falls at 10 s and dawn at 20 s. The wallet is left alone, so the saves
  // can only come from the change of day and night.
  Village v(std::nullopt, {"Game.dailyTime=10"});
  v.StepUntil(10);  // dusk: the day is unchanged
  EXPECT_NE(v.Saved().find("\"CurrentDay\":1,"), std::string::npos) << v.Saved();
  v.StepUntil(20);  // dawn: the new day is stored
  EXPECT_NE(v.Saved().find("\"CurrentDay\":2,"), std::string::npos) << v.Saved();
}

TEST(PlayerDataManager, TimeScaleZeroStopsTheThrottleClock) {
  Village v;
  v.StepUntil(5);
  v.session->GetScene().SetTimeScale(0);
  // Had these frames counted, 30 s would have passed since the start and the coin below would be
  // saved. Only the first 5 s count, which is too short.
  for (int i = 0; i < 100; ++i) v.session->Step(kDt);  // 25 s of frames, no game time
  v.Wallet().IncreaseMoney(1);
  EXPECT_EQ(v.Saved(), "");
}

TEST(PlayerDataManager, QuitSavesTheClearedFirstRunFlag) {
  Village v;
  // The flag is cleared on the data the tutorial holds. No frame is stepped, so the save on
  // quitting cannot depend on the interval between wallet saves.
  v.session->GetScene().FindFirst<TutorialManager>()->GameData->FirstStart = false;
  v.session->Quit();
  EXPECT_EQ(v.Saved(), R"({"HouseDatas":[],"Money":10,"Wood":10,"CurrentDay":1,"FirstStart":false})");
}

}  // namespace
}  // namespace hg
