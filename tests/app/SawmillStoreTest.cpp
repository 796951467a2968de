// The sawmill's store (wood waiting to be collected) is kept from run to run
// under a key of its own, written with every save: a quit or a killed app no
// longer empties it, and the saved progress reads as it always did.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameSession.h"
#include "app/StateDump.h"
#include "buildings/SawmillHouse.h"
#include "persistence/HouseStoreBook.h"
#include "platform/store/PrefStore.h"
#include "support/ShippedVillage.h"

namespace hg::test {
namespace {

// A standing level-1 sawmill (capacity 10, 1 wood a second); money and wood
// at 0 keep the wallet still, so only dusk, dawn and the quit save.
constexpr const char* kSaved =
    R"({"HouseDatas":[{"Id":"Sawmill","Level":1,"WasBuilt":true},{"Id":"MainHouse","Level":1,"WasBuilt":true}],)"
    R"("Money":0,"Wood":0,"CurrentDay":1,"FirstStart":false})";

int StoreOf(GameSession& session) { return BuildStateDump(session.GetScene())["houses"]["Sawmill"]["store"].get<int>(); }

void Play(GameSession& session, float seconds) {
  for (float t = 0; t < seconds; t += 0.1f) session.Step(0.1f);
}

TEST(SawmillStore, SurvivesAQuitAndAKilledApp) {
  auto store = std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
  const std::vector<std::string> shortDays = {"Game.dailyTime=20"};
  {
    auto run = StartShippedVillage({.saved = kSaved, .overrides = shortDays, .store = store});
    ASSERT_TRUE(run);
    Play(*run, 12);
    ASSERT_EQ(StoreOf(*run), 10);  // full
    run->Quit();
  }
  const std::string progress = store->GetString("PlayerData", "");
  int killedWith = 0;
  EXPECT_EQ(progress.find("Store"), std::string::npos) << "the progress's text is unchanged: " << progress;
  {
    // 10 at quit came back as 1 (the first step from empty) before the
    // store was kept.
    auto run = StartShippedVillage({.overrides = shortDays, .store = store});
    ASSERT_TRUE(run);
    EXPECT_EQ(StoreOf(*run), 10);
    // Collected 15 s into the day; dusk (at 20 s) saves what it has made
    // again since; the app is killed 3 s into the night, with no quit save.
    Play(*run, 15);
    run->GetScene().FindFirst<SawmillHouse>()->TakeAvailableWood();
    while (BuildStateDump(run->GetScene())["phase"] == "day") Play(*run, 0.1f);
    Play(*run, 3);
    killedWith = StoreOf(*run);
  }
  const std::string kept = store->GetString(HouseStoreBook::kKey, "");
  const std::string prefix = R"({"Stores":[{"Id":"Sawmill","Wood":)";
  ASSERT_EQ(kept.rfind(prefix, 0), 0u) << kept;
  const int atDusk = std::stoi(kept.substr(prefix.size()));
  EXPECT_GE(atDusk, 4);
  EXPECT_LT(atDusk, killedWith);
  {
    auto run = StartShippedVillage({.overrides = shortDays, .store = store});
    ASSERT_TRUE(run);
    EXPECT_EQ(StoreOf(*run), atDusk);
  }
}

TEST(SawmillStore, AKeptStoreIsHeldToTheCapacityAndAnUnreadableOneIsLeftEmpty) {
  struct Case {
    const char* text;
    int store;  // right after the start: the kept store, or the first step's 1 wood
  };
  const Case cases[] = {
      {R"({"Stores":[{"Id":"Sawmill","Wood":7}]})", 7},
      {R"({"Stores":[{"Id":"Sawmill","Wood":5000}]})", 10},
      {R"({"Stores":[{"Id":"Sawmill","Wood":-4}]})", 0},
      {R"({"Stores":[{"Id":"Bank","Wood":7}]})", 1},
      {"not json", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto store = std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
    ASSERT_TRUE(store->SetString(HouseStoreBook::kKey, c.text));
    auto run = StartShippedVillage({.saved = kSaved, .store = store});
    ASSERT_TRUE(run);
    EXPECT_EQ(StoreOf(*run), c.store);
  }
}

}  // namespace
}  // namespace hg::test
