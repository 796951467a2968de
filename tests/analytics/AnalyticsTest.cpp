// Analytics start-up and delivery: the level events to both services, the
// one-manager rule, the progression reports of a launch and the social SDK's
// start-up and visibility pause.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsEventManager.h"
#include "analytics/FacebookSingleton.h"
#include "analytics/LevelFinishSignal.h"
#include "analytics/LevelStartSignal.h"
#include "app/GameSession.h"
#include "platform/scene/AnalyticsClients.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneNode.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

// Puts recording clients in place of the three services before a test spawns anything. Metrics and
// social write to one shared journal, so the order of calls across both can be checked;
// progression keeps its own event list.
class AnalyticsTest : public SceneFixture {
 protected:
  AnalyticsTest() {
    scene.SetService<ProgressionClient>(progression);
    scene.SetService<MetricsClient>(metrics);
    scene.SetService<SocialClient>(social);
  }

  /// Builds a scene document with every game type under its content name.
  void Build(const char* json) {
    // The registry is global and outlives a test, so the static initialiser registers the types
    // once per process, however many scenes are built.
    static const bool registered = [] {
      RegisterGameContent(ComponentRegistry::Global());
      return true;
    }();
    (void)registered;
    auto library = ContentLibrary::Empty(ComponentRegistry::Global());
    auto result = library->BuildScene(JsonValue::parse(json), "analytics-scene", scene);
    // A failed ASSERT returns from Build alone; the calling test carries on with whatever was
    // built.
    ASSERT_TRUE(result.Ok()) << result.Error();
  }

  std::vector<std::string> Operations() const {
    std::vector<std::string> ops;
    for (const auto& call : *journal) ops.push_back(call.operation);
    return ops;
  }
  int Count(const std::string& operation) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& call : *journal) n += call.operation == operation;
    return n;
  }

  // Must stay above metrics and social: members are initialised in declaration order, and both
  // copy this pointer while being built.
  std::shared_ptr<AnalyticsJournal> journal = std::make_shared<AnalyticsJournal>();
  std::shared_ptr<RecordingProgressionClient> progression = std::make_shared<RecordingProgressionClient>();
  std::shared_ptr<RecordingMetricsClient> metrics = std::make_shared<RecordingMetricsClient>(journal);
  std::shared_ptr<RecordingSocialClient> social = std::make_shared<RecordingSocialClient>(journal);
};

/// Starts level 1 in its first frame.
class LevelStarter : public Component {
 public:
  // Dispatching from Start puts the signal inside a frame, among the first-frame work of other
  // components, which a call from the test body could not do.
  void Start() override { LevelStartSignal::Instance().Dispatch(1); }
};

// One row of the table: the signal to send and the event expected from it. The signal is wrapped
// in a callable so that it goes out inside the test, once the manager listens, and not while the
// table is built.
struct LevelEventCase {
  const char* name;
  std::function<void()> dispatch;
  const char* eventName;
  EventParams params;
};

class LevelEventTest : public AnalyticsTest, public ::testing::WithParamInterface<LevelEventCase> {};

TEST_P(LevelEventTest, ReachesMetricsThenFlushThenSocialWithTheSameNameAndParameters) {
  const LevelEventCase& c = GetParam();
  Spawn<AnalyticsEventManager>("Analytics");
  scene.Step(kFrame);  // listeners join before the first frame

  c.dispatch();

  // Comparing the whole journal also catches an extra call, a missing flush or a swapped order.
  EXPECT_EQ(*journal, (AnalyticsJournal{{"metrics.ReportEvent", c.eventName, c.params},
                                        {"metrics.Flush", "", {}},
                                        {"social.LogAppEvent", c.eventName, c.params}}));
}

// For FinishWon, Dispatch(3, 95, true) must arrive as level_number 3, time 95 and result "win";
// FinishLost differs in its flag, which must turn the result into "lose".
INSTANTIATE_TEST_SUITE_P(
    Analytics, LevelEventTest,
    ::testing::Values(
        LevelEventCase{"Start", [] { LevelStartSignal::Instance().Dispatch(4); }, "level_start",
                       {{"level_number", 4}}},
        LevelEventCase{"FinishWon", [] { LevelFinishSignal::Instance().Dispatch(3, 95, true); }, "level_finish",
                       {{"level_number", 3}, {"time", 95}, {"result", std::string("win")}}},
        LevelEventCase{"FinishLost", [] { LevelFinishSignal::Instance().Dispatch(7, 12, false); }, "level_finish",
                       {{"level_number", 7}, {"time", 12}, {"result", std::string("lose")}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, SecondManagerDestroysItselfAtFrameEndAndNeverReportsTwice) {
  SceneObject& systems = scene.CreateObject("Systems");
  auto& first = scene.CreateObject("Analytics", &systems).AddComponent<AnalyticsEventManager>();
  // The manager is woken with its parent already in place, so the checks below can see it detach.
  scene.Awaken(systems);
  EXPECT_EQ(AnalyticsEventManager::Instance(), &first);
  EXPECT_EQ(first.Node().Parent(), nullptr);  // detached to the root
  EXPECT_TRUE(first.Object().DontDestroyOnLoad());

  // Held through a Ref because it turns false once the component is destroyed; a plain reference
  // would dangle after the step.
  Ref<AnalyticsEventManager> second(Spawn<AnalyticsEventManager>("Analytics again"));
  EXPECT_TRUE(second);  // its destruction waits for the end of the frame
  EXPECT_EQ(AnalyticsEventManager::Instance(), &first);
  // Both managers start in this frame and the duplicate still lives while
  // the level starts: only the registered one may be listening.
  Spawn<LevelStarter>("Level");
  scene.Step(kFrame);
  EXPECT_FALSE(second);
  EXPECT_EQ(AnalyticsEventManager::Instance(), &first);
  // A listening duplicate would make both counts 2.
  EXPECT_EQ(Count("metrics.ReportEvent"), 1);
  EXPECT_EQ(Count("social.LogAppEvent"), 1);
}

TEST_F(AnalyticsTest, DestroyedManagerHearsNothingAndANewOneTakesOver) {
  auto& first = Spawn<AnalyticsEventManager>("Analytics");
  scene.Step(kFrame);
  // Takes effect at once, so Instance() is already null without another step.
  scene.DestroyImmediate(first.Object());
  EXPECT_EQ(AnalyticsEventManager::Instance(), nullptr);

  // Sent while no manager exists: an entry in the journal would mean the destroyed one is still
  // subscribed.
  LevelFinishSignal::Instance().Dispatch(2, 30, true);
  EXPECT_TRUE(journal->empty());

  auto& next = Spawn<AnalyticsEventManager>("Analytics");
  EXPECT_EQ(AnalyticsEventManager::Instance(), &next);
  // The new manager needs its first frame before it hears signals.
  scene.Step(kFrame);
  LevelFinishSignal::Instance().Dispatch(2, 30, true);
  // The earlier dispatch left nothing behind, so this single report comes from the new manager.
  EXPECT_EQ(Count("metrics.ReportEvent"), 1);
}

// Runs the clock, the progression reports and the social start-up together from a scene document,
// with no level signal sent by the test.
TEST_F(AnalyticsTest, LaunchOnDayTwoThroughDuskAndDawnReportsOneStartAndTwoCompletes) {
  Build(R"({"objects": [
    {"name": "Hub", "components": [{"type": "EventManager"}]},
    {"name": "Clock", "components": [{"type": "Game", "dailyTime": 10, "CurrentDay": 2}]},
    {"name": "Analytics", "components": [{"type": "GAEventManager"}, {"type": "AnalyticsEventManager"},
                                         {"type": "FacebookSingleton"}]}
  ]})");
  EXPECT_EQ(progression->initialised, 1);  // at creation, before any report
  EXPECT_TRUE(progression->events.empty());

  // 80 frames of 0.25 s make 20 s, enough for both halves with dailyTime at 10.
  StepFrames(80, 0.25f);  // a 10 s day, then a 10 s night

  using E = RecordingProgressionClient::Event;
  // Order counts here, and both completes carry the same label as the start.
  EXPECT_EQ(progression->events, (std::vector<E>{{ProgressionStatus::Start, "Level 2"},
                                                 {ProgressionStatus::Complete, "Level 2"},
                                                 {ProgressionStatus::Complete, "Level 2"}}));
  // The journal shows that day changes send nothing to metrics. ActivateApp is absent because the
  // test never answers the initialisation request.
  EXPECT_EQ(Operations(), std::vector<std::string>{"social.Initialise"});
}

struct SocialStartCase {
  const char* name;
  bool alreadyInitialised;
  // nullopt marks the row where the SDK is ready beforehand and no answer is due.
  std::optional<bool> initialisationSucceeds;  // the SDK's answer, when it is asked
  std::vector<std::string> calls;
  int failureLines;
};

class SocialStartTest : public AnalyticsTest, public ::testing::WithParamInterface<SocialStartCase> {};

// Covers the three ways a start can go: ready already, ready after an answer, and refused.
TEST_P(SocialStartTest, ActivatesOnlyAnInitialisedSdk) {
  const SocialStartCase& c = GetParam();
  LogCapture log;
  // Set before the component's first frame, where it chooses between activating at once and asking
  // for initialisation.
  social->initialised = c.alreadyInitialised;
  Spawn<FacebookSingleton>("Social");
  EXPECT_TRUE(journal->empty());  // nothing before the first frame
  scene.Step(kFrame);
  // Plays the SDK's answer, which arrives after the frame that asked for it.
  if (c.initialisationSucceeds) social->FinishInitialise(*c.initialisationSucceeds);

  EXPECT_EQ(Operations(), c.calls);
  EXPECT_EQ(log.Count("Failed to Initialize the Facebook SDK"), c.failureLines);
}

// The failed row expects the request with no activation after it, and one line in the log.
INSTANTIATE_TEST_SUITE_P(
    Analytics, SocialStartTest,
    ::testing::Values(SocialStartCase{"AlreadyInitialised", true, std::nullopt, {"social.ActivateApp"}, 0},
                      SocialStartCase{"InitialisedLater", false, true, {"social.Initialise", "social.ActivateApp"}, 0},
                      SocialStartCase{"InitialisationFailed", false, false, {"social.Initialise"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsTest, HiddenGameStopsGameTimeUntilShownAgain) {
  // Initialisation completes without a FinishInitialise call from the test, so the visibility
  // changes below meet a started SDK.
  social->initialiseAtOnce = true;
  auto& facebook = Spawn<FacebookSingleton>("Social");
  scene.Step(kFrame);
  const double before = scene.Time().time;

  social->SetGameShown(false);
  StepFrames(30);
  // Exact equality is right here: stopped time adds nothing, so no rounding can creep in.
  EXPECT_EQ(scene.Time().time, before);
  EXPECT_EQ(scene.Time().deltaTime, 0.0f);

  social->SetGameShown(true);
  StepFrames(30);
  // Time resumes from where it stopped, with the 30 hidden frames not made up. The tolerance
  // covers rounding over the 30 additions.
  EXPECT_NEAR(scene.Time().time, before + 30 * kFrame, 1e-4);

  // The SDK outlives the component; its late callbacks change nothing.
  scene.DestroyImmediate(facebook.Object());
  // Hiding the game would stop time if this callback still reached the component; a scale of 1
  // shows that it does not.
  social->SetGameShown(false);
  EXPECT_EQ(scene.Time().timeScale, 1.0f);
}

}  // namespace
}  // namespace hg::test
