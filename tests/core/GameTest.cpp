// The day/night cycle: countdown, switches, HUD, lights, hub order and
// progression reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Game.h"
#include "core/GameData.h"
#include "core/CoreTestScene.h"
#include "platform/scene/AnalyticsClients.h"
#include "platform/scene/Log.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

// With dailyTime 10 and frames of 0.25 s, a phase lasts 40 frames. The references are object
// paths, so renaming or moving an object means changing them too. One test cuts the FirstRunHolder
// component out by its exact text, so its spelling and spacing here must match the search string
// there.
constexpr const char* kVillage = R"({"objects": [
  {"name": "Hub", "components": [{"type": "EventManager"}]},
  {"name": "Tutorial", "components": [{"type": "FirstRunHolder"}]},
  {"name": "HUD", "children": [
    {"name": "DayText", "components": [{"type": "TextLabel"}]},
    {"name": "TimeText", "components": [{"type": "TextLabel"}]},
    {"name": "DayIndicator"},
    {"name": "NightIndicator"}]},
  {"name": "DayLight"},
  {"name": "NightLight", "active": false},
  {"name": "Sun"},
  {"name": "Clock", "components": [{"type": "Game",
    "DayText": "HUD/DayText", "TimeText": "HUD/TimeText",
    "DayIndicator": "HUD/DayIndicator", "NightIndicator": "HUD/NightIndicator",
    "dailyTime": 10, "dayLight": "DayLight", "nightLight": "NightLight", "sun": "Sun"}]}
]})";

class GameTest : public SceneFixture {
 protected:
  // The recording client is registered before the scene is built, so it is already in place for
  // reports made from creation onwards. A failed ASSERT leaves only this function, not the test
  // that called it.
  void Build(const std::vector<std::string>& overrides = {}, const char* json = kVillage) {
    scene.SetService<ProgressionClient>(progression);
    BuildTestScene(scene, json, overrides);
    game = Game::Instance();
    ASSERT_NE(game, nullptr);
  }
  std::string Label(const char* path) const { return scene.FindByPath(path)->GetComponent<TextLabel>()->Text(); }
  bool Active(const char* path) const { return scene.FindByPath(path)->ActiveSelf(); }
  /// Steps frames of `dt` until the phase flips; the number of frames taken (0 if none within `limit`).
  int FramesUntilSwitch(float dt, int limit = 1000) {
    // The phase is read before the first step, so a flip on the very next frame counts as 1. The
    // scene is left on the frame of the flip, so a following call measures the next phase from its
    // beginning.
    const bool day = game->DayIsNow();
    for (int i = 1; i <= limit; ++i) {
      scene.Step(dt);
      if (game->DayIsNow() != day) return i;
    }
    return 0;
  }

  LogCapture log;
  std::shared_ptr<RecordingProgressionClient> progression = std::make_shared<RecordingProgressionClient>();
  Game* game = nullptr;
};

// The label is the time left after one frame, cut toward zero: 10 - 0.25 = 9.75 reads "00:9", 0 -
// 0.25 reads "00:0" and -1 - 0.25 = -1.25 reads "00:-1".
struct CycleCase {
  const char* name;
  float dailyTime;
  float frame;
  const char* firstLabel;  // TimeText after the first frame
  int framesPerPhase;
};

class GameCycleTest : public GameTest, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(GameCycleTest, PhasesLastTheSameNumberOfFrames) {
  const CycleCase& c = GetParam();
  Build({"Game.dailyTime=" + std::to_string(c.dailyTime)});

  scene.Step(c.frame);
  EXPECT_EQ(Label("HUD/TimeText"), c.firstLabel);
  // The frame stepped above already belongs to the first day, hence the 1 added to the rest. With
  // a length of zero or less that frame has already brought the night, and counting on would
  // measure the wrong phase.
  const int firstDay = game->DayIsNow() ? 1 + FramesUntilSwitch(c.frame) : 1;
  EXPECT_EQ(firstDay, c.framesPerPhase) << "day";
  EXPECT_FALSE(game->DayIsNow());
  EXPECT_EQ(FramesUntilSwitch(c.frame), c.framesPerPhase) << "night";
  EXPECT_EQ(FramesUntilSwitch(c.frame), c.framesPerPhase) << "second day";
  // Three flips have passed: dusk, dawn and dusk. Only the dawn moves the day number, so it stands
  // at 2.
  EXPECT_EQ(log.Count("Day changed"), 3);
  EXPECT_EQ(game->CurrentDay, 2);
}

// Frame lengths of 0.25 and 1 are exact in binary, so the repeated subtraction gathers no rounding
// error and the frame counts can be compared exactly.
INSTANTIATE_TEST_SUITE_P(Lengths, GameCycleTest,
                         ::testing::Values(CycleCase{"TenSecondsInQuarters", 10, 0.25f, "00:9", 40},
                                           CycleCase{"NoMinutesShown", 120, 1, "00:119", 120},
                                           CycleCase{"ZeroSwitchesEveryFrame", 0, 0.25f, "00:0", 1},
                                           CycleCase{"NegativeSwitchesEveryFrame", -1, 0.25f, "00:-1", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameTest, StartShowsDayOneAndCountsDownToZero) {
  Build();
  EXPECT_EQ(Label("HUD/DayText"), "");  // nothing before the first frame
  std::vector<std::string> labels;
  for (int i = 1; i <= 41; ++i) {
    scene.Step(0.25f);
    labels.push_back(Label("HUD/TimeText"));
    if (i == 1) {
      EXPECT_EQ(Label("HUD/DayText"), "DAY 1");
      EXPECT_TRUE(Active("HUD/DayIndicator"));
      EXPECT_FALSE(Active("HUD/NightIndicator"));
    }
    // The flip comes on the frame that brings the time left to zero: 10 - 40 * 0.25 = 0.
    EXPECT_EQ(game->DayIsNow(), i < 40) << "frame " << i;
  }
  // After 36 frames 10 - 9 = 1 second is left; one frame later it is 0.75, which is cut to 0. So
  // "00:0" shows for four frames, 37 to 40, before the night starts again from 10.
  EXPECT_EQ(labels[35], "00:1");  // frame 36
  EXPECT_EQ(labels[36], "00:0");  // frame 37
  EXPECT_EQ(labels[39], "00:0");  // frame 40: the switch keeps the label of that frame
  EXPECT_EQ(labels[40], "00:9");  // frame 41: the night runs its full length
}

TEST_F(GameTest, TheCountdownWritesItsTextOverAnyOtherEveryFrame) {
  Build();
  scene.Step(0.25f);
  TextLabel* label = scene.FindByPath("HUD/TimeText")->GetComponent<TextLabel>();
  // The time left goes from 9.75 to 9.5, so the countdown text is the same on both frames. A
  // countdown that wrote only when its whole second changed would leave "paused" standing.
  label->SetText("paused");  // within the same whole second
  scene.Step(0.25f);
  EXPECT_EQ(label->Text(), "00:9");
  TextLabel* other = scene.FindByPath("HUD/DayText")->GetComponent<TextLabel>();
  // The new label still holds the day text, and 9.25 again reads as 9. The text must therefore be
  // written because of the frame, not because the number changed.
  game->TimeText.Set(other);  // a countdown moved to another label mid-second
  scene.Step(0.25f);
  EXPECT_EQ(other->Text(), "00:9");
}

TEST_F(GameTest, LightsAndIndicatorsFollowThePhase) {
  Build();
  scene.Step(0.25f);
  EXPECT_TRUE(Active("DayLight"));
  EXPECT_FALSE(Active("NightLight"));

  FramesUntilSwitch(0.25f);  // dusk
  EXPECT_FALSE(Active("DayLight"));
  EXPECT_TRUE(Active("NightLight"));
  EXPECT_FALSE(Active("HUD/DayIndicator"));
  EXPECT_TRUE(Active("HUD/NightIndicator"));
  // The day number belongs to the whole cycle, so dusk leaves it alone and the next dawn raises
  // it.
  EXPECT_EQ(Label("HUD/DayText"), "DAY 1");

  FramesUntilSwitch(0.25f);  // dawn
  EXPECT_TRUE(Active("DayLight"));
  EXPECT_FALSE(Active("NightLight"));
  EXPECT_TRUE(Active("HUD/DayIndicator"));
  EXPECT_FALSE(Active("HUD/NightIndicator"));
  EXPECT_EQ(Label("HUD/DayText"), "DAY 2");
}

TEST_F(GameTest, OneLongFrameSwitchesOnceAndDropsTheOvershoot) {
  Build();
  scene.Step(0.25f);
  // From 9.75 this leaves -15.25. The 25 seconds would cover more than two phases, yet a frame
  // flips the phase at most once, and the next one starts from the full 10 rather than from the
  // remainder.
  scene.Step(25);
  EXPECT_FALSE(game->DayIsNow());
  EXPECT_EQ(log.Count("Day changed"), 1);
  EXPECT_EQ(Label("HUD/TimeText"), "00:-15");  // shown for that frame only
  scene.Step(0.25f);
  EXPECT_EQ(Label("HUD/TimeText"), "00:9");
  // The step above was the first frame of the night, so 39 more complete its 40.
  EXPECT_EQ(FramesUntilSwitch(0.25f), 39);  // 40 frames of night in all
}

TEST_F(GameTest, RestoredDayNamesEveryReportOfItsCycle) {
  Build({"Game.CurrentDay=7"});
  scene.Step(0.25f);
  EXPECT_EQ(Label("HUD/DayText"), "DAY 7");
  FramesUntilSwitch(0.25f);
  FramesUntilSwitch(0.25f);
  EXPECT_EQ(Label("HUD/DayText"), "DAY 8");
  FramesUntilSwitch(0.25f);

  using E = RecordingProgressionClient::Event;
  // After the Start entry come three Complete entries for the three flips: dusk, dawn and dusk.
  // The dawn entry still names level 7, although the label already reads DAY 8 once that frame is
  // over.
  EXPECT_EQ(progression->events, (std::vector<E>{{ProgressionStatus::Start, "Level 7"},
                                                 {ProgressionStatus::Complete, "Level 7"},
                                                 {ProgressionStatus::Complete, "Level 7"},
                                                 {ProgressionStatus::Complete, "Level 8"}}));
}

// Records the hub's dusk and dawn announcements with the day number seen.
class PhaseListener : public Component {
 public:
  // The hub is used without a null check, so the listener must be spawned after Build has created
  // it.
  void Awake() override {
    auto* hub = EventManager::Instance();
    hub->onFirstNightStart().Subscribe(this, &PhaseListener::FirstNight);
    hub->onNightStart().Subscribe(this, &PhaseListener::Night);
    hub->onDayStart().Subscribe(this, &PhaseListener::Day);
  }
  // The day number is read while the callback runs, so each entry also shows whether the count had
  // moved before the announcement.
  void FirstNight() { heard.push_back("first night " + std::to_string(Game::Instance()->CurrentDay)); }
  void Night() { heard.push_back("night " + std::to_string(Game::Instance()->CurrentDay)); }
  void Day() { heard.push_back("day " + std::to_string(Game::Instance()->CurrentDay)); }
  std::vector<std::string> heard;
};

TEST_F(GameTest, FirstNightPrecedesNightWhileTheFlagIsSet) {
  Build();
  auto& listener = Spawn<PhaseListener>("Listener");
  GameData& flag = *scene.FindFirst<FirstRunHolder>()->Data;

  scene.Step(0.25f);
  FramesUntilSwitch(0.25f);  // dusk, flag set
  FramesUntilSwitch(0.25f);  // dawn
  FramesUntilSwitch(0.25f);  // dusk, flag still set
  // Until here the flag has stayed set through two dusks, and each announced a first night: the
  // cycle itself doesn't clear it. The reference points into the holder's own record, so this
  // write is what the third dusk sees.
  flag.FirstStart = false;
  FramesUntilSwitch(0.25f);  // dawn
  FramesUntilSwitch(0.25f);  // dusk, flag cleared

  EXPECT_EQ(listener.heard, (std::vector<std::string>{"first night 1", "night 1", "day 2", "first night 2",
                                                      "night 2", "day 3", "night 3"}));
}

TEST_F(GameTest, DuskWithoutTutorialManagerStillStartsTheNight) {
  std::string json = kVillage;
  // Removing the component leaves an empty "components" array, so the document still parses and
  // the Tutorial object remains, only without a record holder.
  json.replace(json.find(R"({"type": "FirstRunHolder"})"), std::string(R"({"type": "FirstRunHolder"})").size(), "");
  Build({}, json.c_str());
  auto& listener = Spawn<PhaseListener>("Listener");
  scene.Step(0.25f);
  FramesUntilSwitch(0.25f);
  // With no record to read, the first-night announcement is left out but the ordinary one is still
  // made. The single dusk logs the failed lookup once.
  EXPECT_EQ(listener.heard, (std::vector<std::string>{"night 1"}));
  EXPECT_EQ(log.Count("Can't find object of type: TutorialManager"), 1);
}

}  // namespace
}  // namespace hg::test
