// Work paid for and still under way (an upgrade, a construction) is kept
// beside the saved progress, in the same store and transaction, and taken up
// again by the next run: a run that ends at any moment, without its quit
// save (a killed app), loses neither what was paid nor the work.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "HouseVillage.h"
#include "buildings/HouseSpawnPoint.h"
#include "buildings/MainHouse.h"
#include "core/Player.h"
#include "persistence/WorkUnderWay.h"
#include "persistence/WorkUnderWayBook.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/Log.h"
#include "platform/scene/UiButton.h"
#include "platform/store/PrefStore.h"

namespace hg::test {
namespace {

constexpr Vec3 kMainHouseAt{0, 0, 0};
constexpr Vec3 kSiteAt{6, 0, 0};
constexpr const char* kSaved =
    R"({"HouseDatas":[{"Id":"MainHouse","Level":1,"WasBuilt":true}],"Money":100,"Wood":50,"CurrentDay":1,"FirstStart":false})";

/// A store file in a folder of its own, removed at the end.
class StoreFile {
 public:
  StoreFile() {
    static std::atomic<int> next{0};
    dir_ = std::filesystem::temp_directory_path() /
           ("hg-work-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
    std::filesystem::create_directories(dir_);
  }
  ~StoreFile() { std::filesystem::remove_all(dir_); }
  std::shared_ptr<PrefStore> Open() const {
    auto opened = PrefStore::Open((dir_ / "prefs.sqlite").string());
    EXPECT_TRUE(opened.Ok()) << opened.Error();
    return std::make_shared<PrefStore>(std::move(opened).Value());
  }

 private:
  std::filesystem::path dir_;
};

/// The village: the main house (a 30 s upgrade for 10 money) and one site
/// (20 s of construction for 10 wood); day and night last 10 s each, so
/// progress is saved at every dusk and dawn.
std::unique_ptr<HouseVillage> OpenVillage(const StoreFile& file, const std::string& savedText = "") {
  auto v = std::make_unique<HouseVillage>();
  v->mainHouseData->BuildingTime = 30;
  v->mainHouseData->UpgradingCost = 10;
  v->siteData->BuildingTime = 20;
  v->siteData->WoodCost = 10;
  v->store = file.Open();
  if (savedText.empty()) {
    v->firstLaunch = true;  // the store holds the progress already
  } else {
    v->Save(savedText);
  }
  v->Build(MainHouseJson() + "," + SiteJson("Site", "[6,0,0]", "TestHouseData"), R"("Site")", "MainHouse");
  return v;
}

struct Stored {
  PlayerPersistantData progress;
  WorkUnderWay work;
};
Stored ReadStore(const StoreFile& file) {
  auto store = file.Open();
  Stored s;
  EXPECT_TRUE(ReadJson(store->GetString("PlayerData", "{}"), s.progress).Ok());
  EXPECT_TRUE(ReadJson(store->GetString(WorkUnderWayBook::kKey, "{}"), s.work).Ok());
  return s;
}
const WorkItem* Find(const WorkUnderWay& w, const std::string& kind) {
  for (const auto& item : w.Works) {
    if (item && item->Kind == kind) return item.get();
  }
  return nullptr;
}

struct KillCase {
  const char* what;
  double killAt;      // seconds of game time into the first run
  size_t worksSaved;  // pieces of work in the store at the kill
};
void PrintTo(const KillCase& c, std::ostream* os) { *os << c.what; }

class KilledDuringWork : public ::testing::TestWithParam<KillCase> {};

// Progress is saved when the wallet changes 10 s or more after the last
// save: the construction's wood at 10.5 s, the upgrade's money at 22 s and a
// cut's wood at 35 s are each saved at once. The construction runs to 30.5 s,
// the upgrade to 52 s.
INSTANTIATE_TEST_SUITE_P(
    Moments, KilledDuringWork,
    ::testing::Values(KillCase{"the construction's wood saved", 11, 1},
                      KillCase{"the upgrade's money saved too", 22.5, 2},
                      KillCase{"the construction done, not yet saved done", 32, 2},
                      KillCase{"the construction saved done", 36, 1},
                      KillCase{"the upgrade done, not yet saved done", 53, 1}));

TEST_P(KilledDuringWork, TheNextRunFinishesWhatWasPaidForAndGivesNothingBack) {
  const KillCase& c = GetParam();
  StoreFile file;
  {
    auto v = OpenVillage(file, kSaved);
    Player& wallet = *v->scene->FindFirst<Player>();
    auto until = [&](double t) { v->StepSeconds(std::min(t, c.killAt) - v->scene->Time().time); };
    until(10.25);
    v->Tap(kSiteAt);  // 10 wood, 20 s: construction under way
    ASSERT_TRUE(v->scene->FindFirst<HouseSpawnPoint>()->BuildingInProcess());
    until(21.75);
    if (c.killAt > 22) {
      v->Tap(kMainHouseAt);
      ASSERT_TRUE(v->scene->FindByPath("MainHouse/Panel/UpgradeButton")->GetComponent<UiButton>()->Click());
      ASSERT_TRUE(v->scene->FindFirst<MainHouse>()->Model()->BuildingInProcess());
    }
    until(35);
    if (c.killAt > 35) wallet.IncreaseWood(5);
    until(c.killAt);
    // Killed: no quit save, and nothing written since the last flush survives.
  }

  const Stored atKill = ReadStore(file);
  ASSERT_EQ(atKill.work.Works.size(), c.worksSaved);
  const WorkItem* construction = Find(atKill.work, WorkItem::kConstruction);
  const WorkItem* upgrade = Find(atKill.work, WorkItem::kUpgrade);
  const bool upgradePaid = upgrade || atKill.progress.HouseDatas[0]->Level == 2;
  EXPECT_EQ(atKill.progress.Wood, c.killAt > 35 ? 45 : 40) << "the construction's wood is saved as paid";
  EXPECT_EQ(atKill.progress.Money, upgradePaid ? 90 : 100) << "stored money is paid only with its work";
  EXPECT_EQ(upgradePaid, c.killAt > 22);
  const std::string text = file.Open()->GetString("PlayerData", "");
  EXPECT_EQ(text.find("Work"), std::string::npos) << "the progress text keeps its own members only: " << text;

  LogCapture log;
  auto v = OpenVillage(file);
  const Player& wallet = *v->scene->FindFirst<Player>();
  const MainHouse& mainHouse = *v->scene->FindFirst<MainHouse>();
  EXPECT_EQ(mainHouse.Model()->BuildingInProcess(), upgrade != nullptr) << "the upgrade resumes at once";
  if (construction) {
    const HouseSpawnPoint* site = v->scene->FindFirst<HouseSpawnPoint>();
    ASSERT_NE(site, nullptr);
    EXPECT_TRUE(site->BuildingInProcess()) << "the construction resumes at once";
    const BasicHouse* built = site->House();
    // It takes the time it had left, not its whole time again.
    EXPECT_LE(construction->TimeLeft, 20.f);
    v->StepSeconds(construction->TimeLeft - 0.25);
    EXPECT_FALSE(built->Object().ActiveSelf());
    v->StepSeconds(0.5);
    EXPECT_TRUE(built->Object().ActiveSelf());
  }
  if (upgrade) {
    EXPECT_LE(upgrade->TimeLeft, 30.f);
    v->StepSeconds(upgrade->TimeLeft + 0.5);
  }
  v->StepSeconds(1);
  EXPECT_EQ(mainHouse.Level(), upgradePaid ? 2 : 1);
  EXPECT_TRUE(v->Record().HouseDatas.back()->WasBuilt) << "the site's building stands";
  EXPECT_EQ(wallet.Money, atKill.progress.Money) << "not paid twice, not given back";
  EXPECT_EQ(wallet.Wood, atKill.progress.Wood);
  EXPECT_EQ(log.CountContaining("given back"), 0);

  v->scene->Quit();
  EXPECT_EQ(v->store->GetString(WorkUnderWayBook::kKey, ""), R"({"Works":[]})");
}

TEST(WorkUnderWay, TheRecordListsEachPieceWithWhatWasPaidAndTheTimeLeft) {
  StoreFile file;
  auto v = OpenVillage(file, kSaved);
  v->Step();
  v->Tap(kSiteAt);
  v->Tap(kMainHouseAt);
  ASSERT_TRUE(v->scene->FindByPath("MainHouse/Panel/UpgradeButton")->GetComponent<UiButton>()->Click());
  v->StepSeconds(4.5 - v->scene->Time().time);
  v->scene->Quit();
  // Taps land in their release frames, at 0.75 s and 1.25 s.
  EXPECT_EQ(v->store->GetString(WorkUnderWayBook::kKey, ""),
            R"({"Works":[{"Id":"MainHouse","Kind":"Upgrade","Money":10,"Wood":0,"TimeLeft":26.75},)"
            R"({"Id":"TestHouse","Kind":"Construction","Money":0,"Wood":10,"TimeLeft":16.25}]})");
}

TEST(WorkUnderWay, WorkThatCannotResumeIsReportedAndItsPaymentGivenBack) {
  struct Case {
    const char* what;
    const char* stored;
    int money, wood;  // the wallet once the village has started (50 and 50 saved)
    bool keptAside;
    size_t resumed;  // pieces taken up
    bool firstRun = false;  // the save's tutorial not done yet
  };
  const Case cases[] = {
      {"names no house", R"({"Works":[{"Id":"Nowhere","Kind":"Upgrade","Money":7,"Wood":0,"TimeLeft":3}]})", 57, 50,
       false, 0},
      {"a kind nobody does",
       R"({"Works":[{"Id":"TestHouse","Kind":"Demolition","Money":2,"Wood":5,"TimeLeft":3}]})", 52, 55, false, 0},
      {"no Id", R"({"Works":[{"Kind":"Construction","Money":0,"Wood":9,"TimeLeft":3}]})", 50, 59, false, 0},
      {"an upgrade of a building not built",
       R"({"Works":[{"Id":"TestHouse","Kind":"Upgrade","Money":21,"Wood":0,"TimeLeft":3}]})", 71, 50, false, 0},
      {"a second upgrade of one house",
       R"({"Works":[{"Id":"MainHouse","Kind":"Upgrade","Money":10,"Wood":0,"TimeLeft":3},)"
       R"({"Id":"MainHouse","Kind":"Upgrade","Money":10,"Wood":0,"TimeLeft":3}]})",
       60, 50, false, 1},
      {"not JSON: kept aside, nothing known to give back", R"({"Works":[{"Id":"Main)", 50, 50, true, 0},
      // Read as 0 s left it would be done at once.
      {"a time left that is text",
       R"({"Works":[{"Id":"MainHouse","Kind":"Upgrade","Money":7,"Wood":0,"TimeLeft":"soon"}]})", 57, 50, false, 0},
      // The tutorial starts again with the tap on the site that was building.
      {"a construction during the first run",
       R"({"Works":[{"Id":"TestHouse","Kind":"Construction","Money":0,"Wood":9,"TimeLeft":3}]})", 50, 59, false, 0,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreFile file;
    {
      auto store = file.Open();
      ASSERT_TRUE(store->SetString(WorkUnderWayBook::kKey, c.stored));
      ASSERT_TRUE(store->Flush());
    }
    LogCapture log;
    auto v = OpenVillage(file, std::string(R"({"HouseDatas":[{"Id":"MainHouse","Level":1,"WasBuilt":true}],"Money":50,)") +
                                   R"("Wood":50,"CurrentDay":1,"FirstStart":)" + (c.firstRun ? "true}" : "false}"));
    const Player& wallet = *v->scene->FindFirst<Player>();
    EXPECT_EQ(wallet.Money, c.money);
    EXPECT_EQ(wallet.Wood, c.wood);
    EXPECT_EQ(log.CountContaining(c.keptAside ? "unreadable" : "given back"), 1);
    EXPECT_EQ(v->store->GetString(WorkUnderWayBook::kUnreadableKey, ""), c.keptAside ? c.stored : "");
    // Given back once: the next save lists only the work taken up.
    v->scene->Quit();
    WorkUnderWay saved;
    ASSERT_TRUE(ReadJson(v->store->GetString(WorkUnderWayBook::kKey, ""), saved).Ok());
    EXPECT_EQ(saved.Works.size(), c.resumed);
  }
}

TEST(WorkUnderWay, AWaitPastWhatAnIntCountsShowsTheMostAndGoesOn) {
  StoreFile file;
  {
    auto store = file.Open();
    ASSERT_TRUE(store->SetString(WorkUnderWayBook::kKey,
                                 R"({"Works":[{"Id":"MainHouse","Kind":"Upgrade","Money":7,"Wood":0,"TimeLeft":1e38}]})"));
    ASSERT_TRUE(store->Flush());
  }
  auto v = OpenVillage(
      file, R"({"HouseDatas":[{"Id":"MainHouse","Level":1,"WasBuilt":true}],"Money":50,"Wood":50,"CurrentDay":1,"FirstStart":false})");
  v->StepSeconds(1);
  const TextLabel* label = v->scene->FindByPath("MainHouse/BuildingUI/TimeText")->GetComponent<TextLabel>();
  ASSERT_TRUE(label);
  EXPECT_EQ(label->Text(), "Building: 2147483647 sec");
}

TEST(WorkUnderWay, EachUnreadableTextIsKeptAsideUnderAKeyOfItsOwn) {
  StoreFile file;
  std::vector<std::string> texts = {R"({"Works":[{"Id":"Main)", "not json", "{{{"};
  for (int i = 4; i <= 11; ++i) texts.push_back("not json " + std::to_string(i));
  for (const std::string& text : texts) {
    {
      auto store = file.Open();
      ASSERT_TRUE(store->SetString(WorkUnderWayBook::kKey, text));
      ASSERT_TRUE(store->Flush());
    }
    auto v = OpenVillage(file);
    v->scene->Quit();
  }
  auto store = file.Open();
  const std::string key = WorkUnderWayBook::kUnreadableKey;
  EXPECT_EQ(store->GetString(key, ""), texts[0]);
  EXPECT_EQ(store->GetString(key + ".2", ""), texts[1]);
  EXPECT_EQ(store->GetString(key + ".3", ""), texts[2]);
  EXPECT_EQ(store->GetString(key + ".9", ""), texts[8]);
  EXPECT_EQ(store->GetString(key + ".11", ""), texts[10]) << "past nine, none overwrites another";
}

}  // namespace
}  // namespace hg::test
