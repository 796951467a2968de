// The player's settings in the preference store: their own key, defaults for
// what is missing or unreadable, values kept in range, listeners told.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "persistence/SettingsStore.h"
#include "platform/scene/Log.h"
#include "platform/store/PrefStore.h"

namespace hg::test {
namespace {

// Leaving out the text leaves the key absent, which is a different case from a stored empty text.
// The failure check is EXPECT because ASSERT only compiles in functions that return void.
std::shared_ptr<PrefStore> StoreWith(const std::optional<std::string>& settingsText) {
  auto store = std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
  if (settingsText) {
    EXPECT_TRUE(store->SetString(SettingsStore::kKey, *settingsText) && store->Flush());
  }
  return store;
}

// Starts from the defaults, so a table row names only the members that differ from them. The
// parameter is a plain function pointer, so the lambdas passed here cannot capture.
GameSettings With(void (*edit)(GameSettings&)) {
  GameSettings s;
  edit(s);
  return s;
}

TEST(SettingsStore, LoadsWhatIsStoredAndDefaultsTheRest) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    GameSettings expected;
    const char* warning;  // part of the one warning expected, or nullptr for none
    bool keptAside;
  };
  // Out-of-range volumes and scale move to the nearest bound (3 becomes 1, -1 becomes 0), while a
  // frame rate of 45 falls back to the default. One member of the wrong type rejects the whole
  // text: beside "Mute":"yes", the valid MasterVolume of 0.2 is dropped too.
  const Case cases[] = {
      {"no key", std::nullopt, GameSettings(), nullptr, false},
      {"every member",
       R"({"MasterVolume":0.5,"EffectsVolume":0.25,"MusicVolume":0,"Mute":true,"Theme":false,"Vibration":false,"UiScale":1.5,"Fullscreen":true,"FrameRate":30})",
       With([](GameSettings& s) {
         s.MasterVolume = 0.5f, s.EffectsVolume = 0.25f, s.MusicVolume = 0, s.Mute = true, s.Theme = false,
         s.Vibration = false, s.UiScale = 1.5f, s.Fullscreen = true, s.FrameRate = 30;
       }),
       nullptr, false},
      {"members missing keep their defaults", R"({"Mute":true})", With([](GameSettings& s) { s.Mute = true; }),
       nullptr, false},
      {"out of range", R"({"MasterVolume":3,"MusicVolume":-1,"UiScale":0.1,"FrameRate":45})",
       With([](GameSettings& s) { s.MasterVolume = 1, s.MusicVolume = 0, s.UiScale = GameSettings::kMinUiScale; }),
       "out of range", false},
      {"a quality level of its own", R"({"Quality":"medium"})", With([](GameSettings& s) { s.Quality = "medium"; }),
       nullptr, false},
      {"a quality level the game has not", R"({"Quality":"ultra"})", GameSettings(), "out of range", false},
      {"not JSON", "{\"Mute\":tru", GameSettings(), "Settings could not be read", true},
      {"a member of the wrong type", R"({"Mute":"yes","MasterVolume":0.2})", GameSettings(),
       "Settings could not be read", true},
      {"not an object", "[1,2]", GameSettings(), "Settings could not be read", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = StoreWith(c.text);
    // Must exist before Load runs, or the warnings Load writes would not be captured.
    LogCapture log;
    SettingsStore settings(store);
    settings.Load();
    EXPECT_EQ(settings.Current(), c.expected);
    int warnings = 0;
    for (const LogLine& l : log.Lines()) warnings += l.level == LogLevel::Warning;
    if (c.warning) {
      // A lower bound, since one text can hold several values out of range.
      EXPECT_GE(log.CountContaining(c.warning), 1);
      EXPECT_GE(warnings, 1);
    } else {
      EXPECT_EQ(warnings, 0);
    }
    // An unreadable text is kept, never lost to the next save.
    EXPECT_EQ(store->GetString(SettingsStore::kUnreadableKey), c.keptAside ? c.text : std::nullopt);
  }
}

TEST(SettingsStore, ChangeStoresUnderItsOwnKeyAndTellsListeners) {
  // A progress save in the same store, compared at the end to show that writing settings leaves it
  // alone.
  const std::string progress = R"({"HouseDatas":[],"Money":25,"Wood":40,"CurrentDay":3,"FirstStart":false})";
  auto store = StoreWith(std::nullopt);
  ASSERT_TRUE(store->SetString("PlayerData", progress) && store->Flush());
  SettingsStore settings(store);
  settings.Load();
  std::vector<GameSettings> told;
  int id = settings.Subscribe([&](const GameSettings& s) { told.push_back(s); });

  GameSettings wanted;
  wanted.EffectsVolume = 0.3f;
  wanted.Vibration = false;
  wanted.ReduceMotion = true;
  wanted.UiScale = 9;  // beyond the range: stored at its maximum
  EXPECT_TRUE(settings.Change(wanted));
  // The second Change comes after this, so exactly one entry in told shows both that a listener is
  // called and that a removed one is not.
  settings.Unsubscribe(id);
  EXPECT_TRUE(settings.Change(GameSettings()));

  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].UiScale, GameSettings::kMaxUiScale);
  EXPECT_EQ(told[0].EffectsVolume, 0.3f);
  EXPECT_EQ(store->GetString("PlayerData"), progress);

  // What a later launch reads back.
  ASSERT_TRUE(settings.Change(told[0]));
  // A second SettingsStore on the same PrefStore has only the stored text to go by, as after a
  // restart.
  SettingsStore next(store);
  next.Load();
  EXPECT_EQ(next.Current(), told[0]);
  // The text is compared whole: every member is written, defaults included, 0.3f comes out as 0.3
  // without float noise, and the scale of 9 is stored as 3.0.
  EXPECT_EQ(store->GetString(SettingsStore::kKey),
            R"({"MasterVolume":1.0,"EffectsVolume":0.3,"MusicVolume":0.7,"Mute":false,"Theme":true,"Vibration":false,"UiScale":3.0,"Fullscreen":false,"ReduceMotion":true,"Quality":"auto","ShareStatistics":false,"StatisticsAsked":false,"FrameRate":60})");
}

TEST(SettingsStore, WithoutAStoreSettingsHoldForTheRun) {
  // With a null store, Change still succeeds and the value lives in this object alone.
  SettingsStore settings(nullptr);
  settings.Load();
  GameSettings s;
  s.Mute = true;
  EXPECT_TRUE(settings.Change(s));
  EXPECT_TRUE(settings.Current().Mute);
}

}  // namespace
}  // namespace hg::test
