// The first-run tutorial in a small village: the camera tour, the guided
// taps driven through the hub's milestone events, the first-night view that
// cuts it short, and a launch without it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreContent.h"
#include "core/EventManager.h"
#include "core/GameData.h"
#include "interaction/InteractionContent.h"
#include "interaction/InteractiveComponent.h"
#include "interaction/TutorialManager.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonValue.h"
#include "platform/tween/TweenSystem.h"
#include "platform/view/Pointer.h"
#include "platform/view/ViewCamera.h"
#include "platform/view/ViewContent.h"
#include "support/SceneFixture.h"

namespace hg::test {
namespace {

constexpr float kDt = 0.25f;

// Guidance authored visible, to see the start hide it.
constexpr const char* kScene = R"({"objects": [
  {"name": "Hub", "components": [{"type": "EventManager"}]},
  {"name": "Camera", "tag": "MainCamera", "position": [0, 20, -10], "components": [
    {"type": "ViewCamera", "fieldOfView": 60},
    {"type": "InteractiveComponent"},
    {"type": "CameraController", "speed": 0.5, "xMin": -50, "xMax": 50, "zMin": -50, "zMax": 50}
  ]},
  {"name": "Site.Bank", "components": [{"type": "InteractiveComponent"}]},
  {"name": "MainHouse", "components": [{"type": "InteractiveComponent"}]},
  {"name": "Site.Smithy", "components": [{"type": "InteractiveComponent"}]},
  {"name": "Tutorial", "children": [
    {"name": "TapBankSite"}, {"name": "TapMainHouse"}, {"name": "UpgradeMainHouse"},
    {"name": "Stop1", "position": [10, 20, 0]},
    {"name": "Stop2", "position": [20, 18, 5]},
    {"name": "Stop3", "position": [-5, 16, 2]},
    {"name": "Stop4", "position": [0, 25, -20]}
  ], "components": [{"type": "TutorialManager", "GameData": "GameData",
    "bankInteractiveComponent": "Site.Bank", "mainHouseInteractiveComponent": "MainHouse",
    "tutorial1": "Tutorial/TapBankSite", "tutorial2": "Tutorial/TapMainHouse", "tutorial3": "Tutorial/UpgradeMainHouse",
    "tutorialFirstPosition": "Tutorial/Stop1", "tutorialSecondPosition": "Tutorial/Stop2",
    "tutorialThirdPosition": "Tutorial/Stop3", "tutorialFourthPosition": "Tutorial/Stop4"}]}
]})";

/// Records every interactivity broadcast.
class BroadcastLog : public Component {
 public:
  void Awake() override { EventManager::Instance()->onInteractiveChange().Subscribe(this, &BroadcastLog::Heard); }
  void Heard(bool value) { values.push_back(value); }
  std::vector<bool> values;
};

class TutorialFlowTest : public SceneFixture {
 protected:
  void Load(bool firstStart, bool withBankSite = true) {
    RegisterCoreContent(registry);
    RegisterInteractionContent(registry);
    RegisterViewContent(registry);
    auto library = ContentLibrary::Empty(registry);
    flag->Name = "GameData";
    flag->FirstStart = firstStart;
    library->AddTuning(flag);
    JsonValue doc = JsonValue::parse(kScene);
    if (!withBankSite) {
      doc["objects"].erase(2);
      doc["objects"].back()["components"][0].erase("bankInteractiveComponent");
    }
    auto r = library->BuildScene(doc, "tutorial-scene", scene);
    ASSERT_TRUE(r.Ok()) << r.Error();
    log = &Spawn<BroadcastLog>("Log");
    StepFrames(1, kDt);  // every Start runs; the tour begins now
  }

  bool Interactive(const char* name) const {
    return scene.FindByPath(name)->GetComponent<InteractiveComponent>()->Interactive();
  }
  bool Shown(const char* name) const { return scene.FindByPath(std::string("Tutorial/") + name)->ActiveSelf(); }
  Vec3 CameraPosition() const { return scene.FindByPath("Camera")->Node().Position(); }
  Vec3 Stop(int i) const { return scene.FindByPath("Tutorial/Stop" + std::to_string(i))->Node().Position(); }
  float Fov() const { return scene.FindByPath("Camera")->GetComponent<ViewCamera>()->FieldOfView(); }
  /// Which of the three guidance objects are shown, as "1", "23", "" ...
  std::string Guidance() const {
    std::string s;
    if (Shown("TapBankSite")) s += '1';
    if (Shown("TapMainHouse")) s += '2';
    if (Shown("UpgradeMainHouse")) s += '3';
    return s;
  }
  /// A drag of the view; returns whether the camera moved.
  bool DragMovesCamera() {
    Vec3 before = CameraPosition();
    Pointer::Of(scene).Press({400, 400});
    StepFrames(1, kDt);
    Pointer::Of(scene).Move({500, 450});
    StepFrames(1, kDt);
    Pointer::Of(scene).Release({500, 450});
    StepFrames(1, kDt);
    return !(CameraPosition() == before);
  }
  EventManager& Hub() { return *EventManager::Instance(); }
  /// The tour, from the start frame to just after its 8.2 s.
  void FinishTour() { StepFrames(33, kDt); }

  ComponentRegistry registry;
  std::shared_ptr<GameData> flag = std::make_shared<GameData>();
  BroadcastLog* log = nullptr;
};

TEST_F(TutorialFlowTest, AFirstRunGuidesFromTheTourToTheUpgradeAndClearsTheFlag) {
  Load(true);
  EXPECT_EQ(log->values, (std::vector<bool>{true, false})) << "touch on at every start, off for the tour";
  EXPECT_EQ(Guidance(), "");

  // The tour: 1.5 s to the first stop, zoom in and out, 1.5 s to the second.
  StepFrames(6, kDt);  // 1.5 s
  EXPECT_EQ(CameraPosition(), Stop(1));
  EXPECT_FALSE(DragMovesCamera()) << "no drag has any effect during the tour";
  StepFrames(23, kDt);  // 8.0 s in all: still flying
  EXPECT_EQ(Guidance(), "");
  EXPECT_FALSE(Interactive("Site.Bank"));
  StepFrames(2, kDt);  // 8.5 s
  EXPECT_EQ(CameraPosition(), Stop(2));
  EXPECT_FLOAT_EQ(Fov(), 73.0f);
  EXPECT_EQ(Guidance(), "1");
  EXPECT_TRUE(Interactive("Site.Bank")) << "only the bank's site is switched on";
  EXPECT_FALSE(Interactive("MainHouse"));
  EXPECT_FALSE(Interactive("Site.Smithy"));
  EXPECT_FALSE(Interactive("Camera"));

  // Bank step: 2 s of holding still, then 1.5 s to the main house's stop.
  Hub().BankBuildingStartEvent();
  EXPECT_EQ(Guidance(), "");
  StepFrames(8, kDt);  // 2 s
  EXPECT_EQ(CameraPosition(), Stop(2));
  StepFrames(5, kDt);  // 3.25 s
  EXPECT_FALSE(Interactive("MainHouse"));
  StepFrames(2, kDt);  // 3.75 s
  EXPECT_EQ(CameraPosition(), Stop(3));
  EXPECT_EQ(Guidance(), "2");
  EXPECT_TRUE(Interactive("MainHouse"));
  EXPECT_TRUE(Interactive("Site.Bank"));

  // The tap opens the panel (the house broadcasts false itself), then the upgrade.
  Hub().InteractiveChange(false);
  Hub().MainHouseFirstClickEvent();
  EXPECT_EQ(Guidance(), "3");
  EXPECT_TRUE(flag->FirstStart);
  Hub().MainHouseFirstUpgradeEvent();
  EXPECT_EQ(Guidance(), "");
  EXPECT_FALSE(flag->FirstStart);
  EXPECT_EQ(log->values.back(), true);
  for (const char* name : {"Camera", "Site.Bank", "MainHouse", "Site.Smithy"}) EXPECT_TRUE(Interactive(name)) << name;
  EXPECT_TRUE(DragMovesCamera());
}

TEST_F(TutorialFlowTest, ATapOfTheBankSiteWithoutWoodRunsTheBankStepAgain) {
  Load(true);
  FinishTour();
  Hub().BankBuildingStartEvent();
  StepFrames(15, kDt);
  ASSERT_EQ(Guidance(), "2");
  // The site stays tappable; each further tap holds, flies and shows the
  // main-house guidance again.
  Hub().BankBuildingStartEvent();
  EXPECT_EQ(Guidance(), "2");
  StepFrames(15, kDt);
  EXPECT_EQ(CameraPosition(), Stop(3));
  EXPECT_EQ(Guidance(), "2");
  EXPECT_TRUE(Interactive("MainHouse"));
}

struct InterruptCase {
  const char* name;
  int milestones;          // 0: during the tour, 1: bank guidance shown, 2: after the bank step, 3: after the main house tap
  const char* guidance;    // what is visible during the first night's wait
};

class TutorialFirstNightTest : public TutorialFlowTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(TutorialFirstNightTest, TheFirstNightSwitchesEverythingOffForFifteenSecondsThenEndsTheTutorial) {
  Load(true);
  const int m = GetParam().milestones;
  if (m >= 1) FinishTour();
  if (m >= 2) {
    Hub().BankBuildingStartEvent();
    StepFrames(15, kDt);
  }
  if (m >= 3) {
    Hub().InteractiveChange(false);
    Hub().MainHouseFirstClickEvent();
  }

  Hub().FirstNightStartEvent();
  EXPECT_FALSE(Interactive("Site.Bank"));
  EXPECT_FALSE(Interactive("MainHouse"));
  StepFrames(20, kDt);  // 5 s: the night's viewpoint is reached
  EXPECT_EQ(CameraPosition(), Stop(4));
  StepFrames(39, kDt);  // 14.75 s
  EXPECT_TRUE(flag->FirstStart);
  EXPECT_FALSE(Interactive("Camera"));
  // Guidance shown stays while the night is watched; a tour cut short
  // still ends by showing the bank's guidance.
  EXPECT_EQ(Guidance(), std::string(GetParam().guidance));
  StepFrames(2, kDt);  // 15.25 s
  EXPECT_FALSE(flag->FirstStart);
  for (const char* name : {"Camera", "Site.Bank", "MainHouse", "Site.Smithy"}) EXPECT_TRUE(Interactive(name)) << name;
  // The tutorial has ended: no hint is left on screen for the rest of the
  // run (the events that hid them are no longer raised).
  EXPECT_EQ(Guidance(), "");
  EXPECT_TRUE(DragMovesCamera());
}

INSTANTIATE_TEST_SUITE_P(Stages, TutorialFirstNightTest,
                         ::testing::Values(InterruptCase{"DuringTheTour", 0, "1"}, InterruptCase{"TapTheBankSite", 1, "1"},
                                           InterruptCase{"TapTheMainHouse", 2, "2"},
                                           InterruptCase{"UpgradeTheMainHouse", 3, "3"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialFlowTest, WithoutTheFlagTheStartHidesTheGuidanceAndOnlySwitchesTouchOn) {
  Load(false);
  EXPECT_EQ(log->values, (std::vector<bool>{true}));
  EXPECT_EQ(Guidance(), "");
  EXPECT_EQ(TweenSystem::Of(scene).ActiveCount(), 0u);
  for (const char* name : {"Camera", "Site.Bank", "MainHouse", "Site.Smithy"}) EXPECT_TRUE(Interactive(name)) << name;
  EXPECT_TRUE(DragMovesCamera());
  StepFrames(40, kDt);
  EXPECT_EQ(log->values.size(), 1u);
  EXPECT_EQ(Guidance(), "");
}

TEST_F(TutorialFlowTest, AFirstNightThatNoRoutineCanWaitOutEndsTheTutorialAtOnce) {
  // A manager whose object was switched off cannot run the 15 s wait; touch
  // must not stay off for good.
  Load(true);
  FinishTour();
  ASSERT_EQ(Guidance(), "1");
  scene.FindByPath("Tutorial")->SetActive(false);
  Hub().FirstNightStartEvent();
  EXPECT_FALSE(flag->FirstStart);
  EXPECT_TRUE(Interactive("Site.Smithy"));
  EXPECT_TRUE(Interactive("Camera"));
  EXPECT_EQ(Guidance(), "");
}

TEST_F(TutorialFlowTest, WhenTheBankSiteIsGoneTheTourGoesOnToTheMainHouse) {
  // A first run whose bank was built before the tutorial ended: there is no
  // site to tap, so the guidance moves on instead of leaving touch off.
  Load(true, /*withBankSite=*/false);
  FinishTour();
  EXPECT_EQ(Guidance(), "");
  StepFrames(15, kDt);
  EXPECT_EQ(CameraPosition(), Stop(3));
  EXPECT_EQ(Guidance(), "2");
  EXPECT_TRUE(Interactive("MainHouse"));
}

}  // namespace
}  // namespace hg::test
