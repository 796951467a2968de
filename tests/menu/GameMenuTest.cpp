// The menu in the shipped village: it pauses everything, takes every touch,
// keeps its settings apart from the progress, and resets the village with a
// back-up of the save.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameSession.h"
#include "app/HeadlessHost.h"
#include "app/Script.h"
#include "app/ScriptPlayer.h"
#include "app/StateDump.h"
#include "core/EntitiesManager.h"
#include "core/Game.h"
#include "interaction/VibrationManager.h"
#include "menu/GameMenu.h"
#include "menu/StatisticsKeeper.h"
#include "persistence/ProgressReset.h"
#include "platform/scene/AnalyticsClients.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TextLabel.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveHistory.h"
#include "platform/view/ViewCamera.h"
#include "units/Citizen.h"
#include "support/ShippedVillage.h"

namespace hg::test {
namespace {

// Past the tutorial, with wood and money for anything a tap could start.
const char* kSaved =
    R"({"HouseDatas":[{"Id":"Sawmill","Level":1,"WasBuilt":false},{"Id":"MainHouse","Level":1,"WasBuilt":true}],)"
    R"("Money":500,"Wood":500,"CurrentDay":3,"FirstStart":false})";

/// Plays script lines as a player would; fails the test on a failed expect.
void PlayLines(HeadlessHost& host, const std::string& lines) {
  auto script = Script::Parse(lines, "test.txt");
  ASSERT_TRUE(script.Ok()) << script.Error();
  ScriptPlayer player(host);
  player.Play(script.Value());
  EXPECT_EQ(player.Failure(), "");
}

class MenuVillage : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
    ASSERT_TRUE(store->SetString("PlayerData", kSaved) && store->Flush());
    session = StartShippedVillage({.store = store});
    ASSERT_NE(session, nullptr);
    host = std::make_unique<HeadlessHost>(*session, 1.f / 50.f);
  }
  Scene& scene() { return session->GetScene(); }
  GameMenu& menu() { return *scene().FindFirst<GameMenu>(); }
  OrderedJsonValue state() { return BuildStateDump(scene()); }

  void Play(const std::string& lines) { PlayLines(*host, lines); }

  /// Where everything that can move is.
  std::vector<Vec3> Positions() {
    std::vector<Vec3> out;
    for (const auto& c : scene().FindFirst<EntitiesManager>()->Citizens) {
      if (c.Get()) out.push_back(c->Node().Position());
    }
    out.push_back(ViewCamera::Main(scene())->Node().Position());
    return out;
  }

  std::shared_ptr<PrefStore> store;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<HeadlessHost> host;
};

TEST_F(MenuVillage, WhileOpenTimeStandsNothingMovesAndTouchReachesOnlyTheMenu) {
  Play("wait 3\nclick HUD/MenuButton\n");
  ASSERT_TRUE(menu().IsOpen());
  const double time = scene().Time().time;
  const std::string clock = scene().FindByPath("HUD/TimeText")->GetComponent<TextLabel>()->Text();
  const std::vector<Vec3> where = Positions();

  // A site, a building, a drag of the view: none reaches the village. The
  // game hidden and shown again keeps the pause too.
  Play("tap Site.Sawmill\ntap MainHouse\ndrag 300 300 700 500 1\nwait 4\n");
  session->Social().SetGameShown(false);
  session->Social().SetGameShown(true);
  Play("wait 2\n");

  auto s = state();
  EXPECT_EQ(s["time"].get<double>(), std::round(time * 1e6) / 1e6);
  EXPECT_EQ(s["timeScale"].get<double>(), 0);
  EXPECT_EQ(s["menu"]["page"], "Main");
  EXPECT_EQ(s["wood"], 500);  // the sawmill's site took no wood
  EXPECT_FALSE(scene().FindByPath("MainHouse/UpgradeButton")->ActiveInHierarchy());
  EXPECT_EQ(scene().FindByPath("HUD/TimeText")->GetComponent<TextLabel>()->Text(), clock);
  EXPECT_EQ(Positions(), where);

  // Resumed, the village runs again at its own pace.
  Play("click Menu/MainPage/Resume\nwait 2\nexpect timeScale == 1\nexpect menu.open == false\n");
  EXPECT_GT(scene().Time().time, time + 1.9);
  EXPECT_NE(Positions(), where);

  // A panel left open behind the menu does not react either.
  Play("tap MainHouse\nframes 2\nclick HUD/MenuButton\nclick MainHouse/UpgradeButton\nframes 2\n");
  ASSERT_TRUE(scene().FindByPath("MainHouse/UpgradeButton")->ActiveInHierarchy());
  s = state();
  EXPECT_EQ(s["houses"]["MainHouse"]["upgrading"], false);
  EXPECT_EQ(s["money"], 500);
}

TEST_F(MenuVillage, BackAndPagesFindTheirWay) {
  struct Step {
    const char* action;  // "back" or a page to show
    const char* page;    // the page shown after it; "" closed
  };
  const Step steps[] = {
      {"back", "Main"},          {"Settings", "Settings"}, {"back", "Main"},
      {"Help", "Help"},          {"HelpControls", "HelpControls"},
      {"back", "Help"},          {"Nowhere", "Help"},      {"back", "Main"},
      {"ConfirmReset", "ConfirmReset"}, {"back", "Main"}, {"back", ""},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.action) + " -> " + s.page);
    if (std::string(s.action) == "back") {
      Play("back\n");
    } else {
      menu().ShowPage(s.action);
    }
    EXPECT_EQ(menu().Page(), s.page);
    EXPECT_EQ(scene().Time().timeScale, *s.page ? 0.f : 1.f);
  }
  // The help and credits pages carry the shipped texts.
  menu().Open();
  menu().ShowPage("Credits");
  SceneObject* line = scene().FindByPath("Menu/CreditsPage/Line2");
  ASSERT_NE(line, nullptr);
  EXPECT_NE(line->GetComponent<TextLabel>()->Text().find("SDL2"), std::string::npos);
}

TEST_F(MenuVillage, SettingsChangeFromTheMenuAndStayOutOfTheProgress) {
  Play(
      "click HUD/MenuButton\n"
      "click Menu/MainPage/Settings\n"
      "click Menu/SettingsPage/Master/Down\n"
      "click Menu/SettingsPage/Master/Down\n"
      "click Menu/SettingsPage/Music/Up\n"
      "click Menu/SettingsPage/Mute\n"
      "click Menu/SettingsPage/Theme\n"
      "click Menu/SettingsPage/Vibration\n"
      "click Menu/SettingsPage/BatterySaver\n"
      "click Menu/SettingsPage/UiScale/Up\n");
  const GameSettings& s = session->Settings().Current();
  EXPECT_FLOAT_EQ(s.MasterVolume, 0.8f);
  EXPECT_FLOAT_EQ(s.MusicVolume, 0.8f);
  EXPECT_TRUE(s.Mute);
  EXPECT_FALSE(s.Theme);
  EXPECT_FALSE(s.Vibration);
  EXPECT_FLOAT_EQ(s.UiScale, 1.1f);
  EXPECT_EQ(s.FrameRate, 30);
  EXPECT_EQ(scene().FindByPath("Menu/SettingsPage/BatterySaver")->GetComponent<UiButton>()->Caption(),
            "Battery saver: on");
  EXPECT_EQ(scene().FindByPath("Menu/SettingsPage/Master/Value")->GetComponent<TextLabel>()->Text(), "Master 80%");
  EXPECT_EQ(scene().FindByPath("Menu/SettingsPage/Vibration")->GetComponent<UiButton>()->Caption(), "Vibration: off");
  // No desktop window in a headless run: nothing to make fullscreen.
  EXPECT_FALSE(scene().FindByPath("Menu/SettingsPage/Fullscreen")->ActiveSelf());

  // Vibration off: the game asks the device for nothing.
  auto& haptics = session->HapticsLog();
  scene().FindFirst<VibrationManager>()->Vibrate(true);
  EXPECT_TRUE(haptics.requests.empty());
  Play("click Menu/SettingsPage/Vibration\n");
  scene().FindFirst<VibrationManager>()->Vibrate(true);
  EXPECT_EQ(haptics.requests.size(), 1u);

  // Stored under their own key; the progress saved at quit has none of them.
  session->Quit();
  auto stored = store->GetString("Settings");
  ASSERT_TRUE(stored.has_value());
  EXPECT_NE(stored->find("\"Mute\":true"), std::string::npos) << *stored;
  auto progress = store->GetString("PlayerData");
  ASSERT_TRUE(progress.has_value());
  EXPECT_EQ(progress->find("Volume"), std::string::npos) << *progress;
  EXPECT_EQ(progress->find("Mute"), std::string::npos) << *progress;
}

TEST_F(MenuVillage, AKeptSaveComesBackFromTheMenuAndTheVillageOfNowIsKept) {
  // An older village in the history, and an upgrade under way in this one.
  const std::string older =
      R"({"HouseDatas":[{"Id":"Sawmill","Level":2,"WasBuilt":true},{"Id":"MainHouse","Level":1,"WasBuilt":true}],)"
      R"("Money":77,"Wood":33,"CurrentDay":2,"FirstStart":false})";
  SaveHistory history(*store, "PlayerData");
  ASSERT_TRUE(history.KeepAside(older, "test", 2).Ok());
  ASSERT_TRUE(store->Flush());
  Play("tap MainHouse\nframes 2\nclick MainHouse/UpgradeButton\nexpect houses.MainHouse.upgrading == true\n");

  Play("click HUD/MenuButton\nclick Menu/MainPage/Saves\n");
  EXPECT_EQ(menu().Page(), "Saves");
  SceneObject* first = scene().FindByPath("Menu/SavesPage/Save1");
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(first->ActiveSelf());
  const std::string caption = "Day 2, 33 wood, 77 money\nmain house 1, sawmill 2 (test)";
  EXPECT_EQ(first->GetComponent<UiButton>()->Caption(), caption);
  EXPECT_FALSE(scene().FindByPath("Menu/SavesPage/Save2")->ActiveSelf()) << "one kept save, one slot";
  // A tap asks first, naming the save; Cancel changes nothing.
  Play("click Menu/SavesPage/Save1\nframes 1\n");
  EXPECT_EQ(menu().Page(), "ConfirmRestore");
  EXPECT_EQ(scene().FindByPath("Menu/ConfirmRestorePage/Save")->GetComponent<TextLabel>()->Text(), caption);
  Play("click Menu/ConfirmRestorePage/Cancel\nframes 1\nexpect day == 3\n");
  EXPECT_EQ(menu().Page(), "Saves");
  Play("click Menu/SavesPage/Save1\nclick Menu/ConfirmRestorePage/Restore\nframes 1\n");

  auto s = state();
  EXPECT_EQ(s["day"], 2);
  EXPECT_EQ(s["wood"], 33);
  EXPECT_EQ(s["money"], 77);
  EXPECT_EQ(s["houses"]["Sawmill"]["level"], 2);
  EXPECT_EQ(s["houses"]["MainHouse"]["upgrading"], false) << "the work of the village left behind stays behind";
  EXPECT_FALSE(store->HasKey("WorkUnderWay"));
  EXPECT_EQ(s["menu"]["open"], false);
  auto copies = history.List();
  ASSERT_TRUE(copies.Ok());
  bool keptNow = false;
  for (const SavedCopy& c : copies.Value()) keptNow = keptNow || (c.Reason == "before restore" && c.Day == 3);
  EXPECT_TRUE(keptNow) << "the village of day 3 is kept before the restore";
}

TEST_F(MenuVillage, ResetKeepsTheVillageInTheHistoryAndStartsFreshWithTheTutorial) {
  // An upgrade under way in the old village must not be taken up by the new one.
  Play("tap MainHouse\nframes 2\nclick MainHouse/UpgradeButton\nexpect houses.MainHouse.upgrading == true\n");
  Play("click HUD/MenuButton\nclick Menu/MainPage/Settings\nclick Menu/SettingsPage/Mute\n");
  Play("click Menu/SettingsPage/Back\nclick Menu/MainPage/ResetProgress\n");
  EXPECT_EQ(menu().Page(), "ConfirmReset");
  // Cancel keeps everything.
  Play("click Menu/ConfirmResetPage/Cancel\nexpect day == 3\n");
  Play("click Menu/MainPage/ResetProgress\nclick Menu/ConfirmResetPage/Reset\nframes 1\n");

  EXPECT_EQ(session->FreshStarts(), 1);
  auto s = state();
  EXPECT_EQ(s["day"], 1);
  EXPECT_EQ(s["firstStart"], true);
  EXPECT_EQ(s["wood"], 10);
  EXPECT_EQ(s["money"], 10);
  EXPECT_EQ(s["houses"]["Sawmill"]["built"], false);
  EXPECT_EQ(s["houses"]["MainHouse"]["upgrading"], false);
  EXPECT_EQ(s["houses"]["MainHouse"]["level"], 1);
  EXPECT_EQ(s["menu"]["open"], false);
  EXPECT_EQ(s["timeScale"], 1);
  EXPECT_FALSE(store->HasKey("PlayerData"));
  EXPECT_FALSE(store->HasKey("WorkUnderWay"));
  // The settings are the player's still.
  EXPECT_TRUE(session->Settings().Current().Mute);

  // The old village, saved as it was left, is the newest copy in the history.
  SaveHistory history(*store, "PlayerData");
  auto copies = history.List();
  ASSERT_TRUE(copies.Ok()) << copies.Error();
  ASSERT_FALSE(copies.Value().empty());
  const SavedCopy kept = copies.Value().front();
  EXPECT_EQ(kept.Reason, ProgressReset::kReason);
  EXPECT_EQ(kept.Day, 3);
  EXPECT_NE(kept.Text.find("\"Wood\":500,\"CurrentDay\":3,\"FirstStart\":false"), std::string::npos) << kept.Text;

  // The fresh village plays and saves as a new one; restoring brings the old one back.
  Play("wait 1\n");
  session->Quit();
  auto fresh = store->GetString("PlayerData");
  ASSERT_TRUE(fresh.has_value());
  EXPECT_NE(fresh->find("\"CurrentDay\":1,\"FirstStart\":true"), std::string::npos) << *fresh;
  ASSERT_TRUE(history.Restore(kept.Id, 1).Ok());
  EXPECT_EQ(store->GetString("PlayerData"), kept.Text);
}

// Counts the menu's "Delete my statistics".
struct CountingKeeper final : StatisticsKeeper {
  bool ForgetStatistics() override {
    ++forgotten;
    return true;
  }
  int forgotten = 0;
};

// A first run: the tour over the village, then the one question.
class ConsentVillage : public ::testing::Test {
 protected:
  void Start(bool playerAtWindow) {
    store = std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
    session = StartShippedVillage({.store = store});
    ASSERT_NE(session, nullptr);
    session->Settings().SetAsksForConsent(playerAtWindow);
    session->GetScene().SetService<StatisticsKeeper>(keeper);
    host = std::make_unique<HeadlessHost>(*session, 1.f / 50.f);
  }
  void Play(const std::string& lines) { PlayLines(*host, lines); }
  GameMenu& menu() { return *session->GetScene().FindFirst<GameMenu>(); }
  const GameSettings& settings() { return session->Settings().Current(); }

  std::shared_ptr<PrefStore> store;
  std::shared_ptr<CountingKeeper> keeper = std::make_shared<CountingKeeper>();
  std::unique_ptr<GameSession> session;
  std::unique_ptr<HeadlessHost> host;
};

TEST_F(ConsentVillage, AfterTheTourThePlayerIsAskedOnceAndNoIsTheAnswerUntilThen) {
  Start(true);
  EXPECT_FALSE(settings().ShareStatistics);
  Play("wait 2\n");
  EXPECT_FALSE(menu().IsOpen()) << "not during the tour";
  Play("wait 10\n");
  ASSERT_EQ(menu().Page(), "Consent");
  EXPECT_EQ(session->GetScene().Time().timeScale, 0) << "the game waits for the answer";
  Play("click Menu/ConsentPage/Answers/Share\n");
  EXPECT_FALSE(menu().IsOpen());
  EXPECT_TRUE(settings().ShareStatistics);
  EXPECT_TRUE(settings().StatisticsAsked);
  auto stored = store->GetString("Settings");
  ASSERT_TRUE(stored.has_value());
  EXPECT_NE(stored->find("\"ShareStatistics\":true"), std::string::npos) << *stored;

  // Settings switches it off and deletes what waits; the reset may draw a new id too.
  Play("click HUD/MenuButton\nclick Menu/MainPage/Settings\nclick Menu/SettingsPage/Privacy/Statistics\n");
  EXPECT_FALSE(settings().ShareStatistics);
  EXPECT_EQ(session->GetScene().FindByPath("Menu/SettingsPage/Privacy/Statistics")->GetComponent<UiButton>()->Caption(),
            "Share statistics: off");
  Play("click Menu/SettingsPage/Privacy/DeleteStatistics\n");
  EXPECT_EQ(keeper->forgotten, 1);
  Play("click Menu/SettingsPage/Back\nclick Menu/MainPage/ResetProgress\nclick Menu/ConfirmResetPage/ResetWithStatistics\n"
       "frames 1\n");
  EXPECT_EQ(keeper->forgotten, 2);
  EXPECT_EQ(session->FreshStarts(), 1);
  // The new village's tour asks nothing: the player has answered.
  Play("wait 12\n");
  EXPECT_FALSE(menu().IsOpen());
}

TEST_F(ConsentVillage, NoOneIsAskedWithoutAPlayerAndNothingIsShared) {
  Start(false);  // headless, a script or a bot
  Play("wait 12\n");
  EXPECT_FALSE(menu().IsOpen());
  EXPECT_FALSE(settings().ShareStatistics);
  EXPECT_FALSE(settings().StatisticsAsked);
}

TEST(MenuLanguage, TheMenuSpeaksTheSessionsLanguageAndEnglishByDefault) {
  for (const auto& [language, settings, back] :
       {std::tuple{"", "Settings", "Back"}, std::tuple{"de", "Einstellungen", "Zur\xC3\xBC" "ck"},
        std::tuple{"ru_RU.UTF-8", "\xD0\x9D\xD0\xB0\xD1\x81\xD1\x82\xD1\x80\xD0\xBE\xD0\xB9\xD0\xBA\xD0\xB8", "\xD0\x9D\xD0\xB0\xD0\xB7\xD0\xB0\xD0\xB4"}}) {
    auto store = std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
    auto session = StartShippedVillage({.store = store, .language = language});
    ASSERT_NE(session, nullptr);
    Scene& scene = session->GetScene();
    EXPECT_EQ(scene.FindByPath("Menu/MainPage/Settings")->GetComponent<UiButton>()->Caption(), settings) << language;
    EXPECT_EQ(scene.FindByPath("Menu/SettingsPage/Back")->GetComponent<UiButton>()->Caption(), back) << language;
  }
}

}  // namespace
}  // namespace hg::test
