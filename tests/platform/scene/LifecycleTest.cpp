// The host steps of the scene: creation order, Start, destruction timing,
// liveness of references and the fixed physics rate.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace hg::test {
namespace {

using Lines = std::vector<std::string>;

class LifecycleTest : public ProbeFixture {
 protected:
  SceneObject& WithProbes(std::string name, std::initializer_list<const char*> labels, SceneObject* parent = nullptr) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    for (const char* l : labels) o.AddComponent<Probe>(l);
    return o;
  }
};

TEST_F(LifecycleTest, LoadedSceneRunsCreationStepsInFileOrderBeforeAnyStart) {
  auto lib = ContentLibrary::Empty(ProbeRegistry());
  auto doc = JsonValue::parse(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "label": "a1"}, {"type": "Probe", "label": "a2"}],
     "children": [{"name": "B", "components": [{"type": "Probe", "label": "b"}]},
                  {"name": "Hidden", "active": false, "components": [{"type": "Probe", "label": "h"}]}]},
    {"name": "C", "components": [{"type": "Probe", "label": "c"}]}
  ]})");
  ASSERT_TRUE(lib->BuildScene(doc, "village.json", scene).Ok());
  EXPECT_EQ(TakeJournal(), (Lines{"a1.Awake", "a1.OnEnable", "a2.Awake", "a2.OnEnable", "b.Awake", "b.OnEnable",
                                  "c.Awake", "c.OnEnable"}));
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"a1.Start", "a2.Start", "b.Start", "c.Start", "a1.Update", "a2.Update", "b.Update",
                                  "c.Update"}));
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"a1.Update", "a2.Update", "b.Update", "c.Update"}));
}

TEST_F(LifecycleTest, CreationStepMayDestroyALaterObjectOfTheFile) {
  auto lib = ContentLibrary::Empty(ProbeRegistry());
  auto doc = JsonValue::parse(R"({"objects": [
    {"name": "Keeper", "components": [{"type": "Probe", "label": "keeper"}]},
    {"name": "Doomed", "components": [{"type": "Probe", "label": "doomed"}]},
    {"name": "Last", "components": [{"type": "Probe", "label": "last"}]}
  ]})");
  ProbeHook() = [&](Probe& p, std::string_view step) {
    if (p.label == "keeper" && step == "Awake") scene.DestroyImmediate(*scene.FindByPath("Doomed"));
  };
  ASSERT_TRUE(lib->BuildScene(doc, "village.json", scene).Ok());
  EXPECT_EQ(TakeJournal(), (Lines{"keeper.Awake", "keeper.OnEnable", "last.Awake", "last.OnEnable"}));
  EXPECT_EQ(scene.FindByPath("Doomed"), nullptr);
}

TEST_F(LifecycleTest, StartRunsOnceInTheFirstFrameAfterActivation) {
  SceneObject& late = WithProbes("Late", {"late"});
  late.SetActive(false);
  SceneObject& waker = WithProbes("Waker", {"waker"});
  scene.Awaken(late);
  scene.Awaken(waker);
  EXPECT_EQ(TakeJournal(), (Lines{"waker.Awake", "waker.OnEnable"}));

  // Activated by another component's frame step: Start comes the frame after.
  ProbeHook() = [&](Probe& p, std::string_view step) {
    if (p.label == "waker" && step == "Update" && scene.Time().frame == 2) late.SetActive(true);
  };
  StepFrames(2);
  EXPECT_EQ(TakeJournal(), (Lines{"waker.Start", "waker.Update", "waker.Update", "late.Awake", "late.OnEnable"}));
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"late.Start", "late.Update", "waker.Update"}));

  // Deactivated and reactivated between frames: no second Start.
  late.SetActive(false);
  late.SetActive(true);
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"late.OnDisable", "late.OnEnable", "late.Update", "waker.Update"}));
}

TEST_F(LifecycleTest, ComponentHiddenBeforeItsFirstFrameStartsWhenShownHoweverLate) {
  // Hidden after its creation steps, before any frame: Start waits through
  // quiet frames, then comes in the first frame after the object is shown,
  // whether it is shown itself or through its parent.
  SceneObject& camp = WithProbes("Camp", {"camp"});
  WithProbes("Tent", {"tent"}, &camp);
  SceneObject& flag = WithProbes("Flag", {"flag"});
  scene.Awaken(camp);
  scene.Awaken(flag);
  camp.SetActive(false);
  flag.SetActive(false);
  TakeJournal();
  StepFrames(30);
  EXPECT_EQ(TakeJournal(), Lines{});

  flag.SetActive(true);
  EXPECT_EQ(TakeJournal(), (Lines{"flag.OnEnable"}));
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"flag.Start", "flag.Update"}));
  StepFrames(10);
  TakeJournal();

  camp.SetActive(true);
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"camp.OnEnable", "tent.OnEnable", "camp.Start", "tent.Start", "camp.Update", "tent.Update",
                                  "flag.Update"}));
}

TEST_F(LifecycleTest, ObjectsShownByAStartStartInTheSameFrameOnlyWhenCreatedAfterIt) {
  // A unit's Start shows its skin, made after it: the skin starts in the same
  // frame. An object made before the unit waits for the next one.
  SceneObject& early = WithProbes("Early", {"early"});
  early.SetActive(false);
  SceneObject& unit = WithProbes("Unit", {"unit"});
  SceneObject& skin = WithProbes("Skin", {"skin"});
  skin.SetActive(false);
  for (SceneObject* o : {&early, &unit, &skin}) scene.Awaken(*o);
  ProbeHook() = [&](Probe& p, std::string_view step) {
    if (p.label != "unit" || step != "Start") return;
    early.SetActive(true);
    skin.SetActive(true);
  };
  TakeJournal();
  scene.Step(kFrame);
  ProbeHook() = nullptr;
  EXPECT_EQ(TakeJournal(), (Lines{"unit.Start", "early.Awake", "early.OnEnable", "skin.Awake", "skin.OnEnable",
                                  "skin.Start", "unit.Update", "skin.Update"}));
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"early.Start", "early.Update", "unit.Update", "skin.Update"}));
}

TEST_F(LifecycleTest, ComponentsMadeAfterOthersWereFreedStartAsTheirOwnObjectsSay) {
  // The newcomers take the places the released ones held in the scene's
  // tables: none may inherit having started, or an object's visibility.
  SceneObject& camp = WithProbes("Camp", {"a", "b", "c"});
  scene.Awaken(camp);
  StepFrames(2);
  scene.Destroy(camp);
  scene.Step(kFrame);
  TakeJournal();

  SceneObject& hidden = WithProbes("Hidden", {"hidden"});
  hidden.SetActive(false);
  scene.Awaken(hidden);
  SceneObject& shown = WithProbes("Shown", {"shown"});
  scene.Awaken(shown);
  EXPECT_EQ(TakeJournal(), (Lines{"shown.Awake", "shown.OnEnable"}));
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"shown.Start", "shown.Update"}));

  hidden.SetActive(true);
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"hidden.Awake", "hidden.OnEnable", "hidden.Start", "hidden.Update", "shown.Update"}));
}

TEST_F(LifecycleTest, ComponentsLeftWithoutCreationStepsGetThemOnActivation) {
  // The first component hides its own object during its creation step (an
  // unbuilt building does this); the second must still be created later.
  SceneObject& house = WithProbes("House", {"view", "skin"});
  ProbeHook() = [&](Probe& p, std::string_view step) {
    if (p.label == "view" && step == "Awake") house.SetActive(false);
  };
  scene.Awaken(house);
  EXPECT_EQ(TakeJournal(), (Lines{"view.Awake"}));
  ProbeHook() = nullptr;

  // A component added while the object is hidden waits for activation too.
  house.AddComponent<Probe>("added");
  EXPECT_EQ(TakeJournal(), Lines{});

  house.SetActive(true);
  EXPECT_EQ(TakeJournal(), (Lines{"view.OnEnable", "skin.Awake", "skin.OnEnable", "added.Awake", "added.OnEnable"}));
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"view.Start", "skin.Start", "added.Start", "view.Update", "skin.Update",
                                  "added.Update"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAfterTheFrameSteps) {
  SceneObject& killer = WithProbes("Killer", {"killer"});
  SceneObject& victim = WithProbes("Victim", {"victim"});
  WithProbes("Child", {"child"}, &victim);
  scene.Awaken(killer);
  scene.Awaken(victim);
  scene.Step(kFrame);
  TakeJournal();

  Ref<SceneObject> victimRef(victim);
  Ref<Probe> victimProbe(victim.GetComponent<Probe>());
  Ref<Probe> childProbe(victim.Node().Children().front()->GetComponent<Probe>());
  bool listedAfterRequest = false;
  ProbeHook() = [&](Probe& p, std::string_view step) {
    if (p.label == "killer" && step == "Update") {
      scene.Destroy(victim);
      listedAfterRequest = victimRef && scene.FindAll<Probe>().size() == 3;
    }
  };
  scene.Step(kFrame);
  EXPECT_TRUE(listedAfterRequest);
  EXPECT_EQ(TakeJournal(), (Lines{"killer.Update", "victim.Update", "child.Update", "victim.OnDisable",
                                  "victim.OnDestroy", "child.OnDisable", "child.OnDestroy"}));
  EXPECT_FALSE(victimRef);
  EXPECT_FALSE(victimProbe);
  EXPECT_FALSE(childProbe);
  EXPECT_EQ(scene.FindAll<Probe>().size(), 1u);
  EXPECT_EQ(scene.Objects().size(), 1u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledGameTime) {
  SceneObject& o = WithProbes("Smoke", {"smoke"});
  scene.Awaken(o);
  Ref<SceneObject> ref(o);
  scene.SetTimeScale(2);
  scene.Destroy(o, 1.0f);  // one second of game time: 30 frames at scale 2
  StepFrames(29);
  EXPECT_TRUE(ref);
  scene.Step(kFrame);
  EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyImmediateTakesEffectAtOnceAndFreesAfterTheStep) {
  SceneObject& killer = WithProbes("Killer", {"killer"});
  SceneObject& victim = WithProbes("Victim", {"victim"});
  scene.Awaken(killer);
  scene.Awaken(victim);
  scene.Step(kFrame);
  TakeJournal();

  Ref<Probe> victimRef(victim.GetComponent<Probe>());
  Probe* raw = victim.GetComponent<Probe>();
  bool absentAtOnce = false;
  bool unlistedAtOnce = false;
  std::string labelAfter;
  ProbeHook() = [&](Probe& p, std::string_view step) {
    if (p.label != "killer" || step != "Update") return;
    scene.DestroyImmediate(victim);
    absentAtOnce = !victimRef;
    unlistedAtOnce = scene.FindAll<Probe>().size() == 1 && scene.FindFirst<Probe>() == &p;
    labelAfter = raw->label;  // still readable until the step ends
  };
  scene.Step(kFrame);
  EXPECT_TRUE(absentAtOnce);
  EXPECT_TRUE(unlistedAtOnce);
  EXPECT_EQ(labelAfter, "victim");
  EXPECT_EQ(TakeJournal(), (Lines{"killer.Update", "victim.OnDisable", "victim.OnDestroy"}));
  EXPECT_EQ(scene.Objects().size(), 1u);
}

TEST_F(LifecycleTest, ObjectsNeverCreatedGetNoDestroyStep) {
  SceneObject& hidden = WithProbes("Hidden", {"hidden"});
  hidden.SetActive(false);
  scene.Awaken(hidden);
  scene.DestroyImmediate(hidden);
  EXPECT_EQ(TakeJournal(), Lines{});
}

// Physics steps of 0.02 s run as often as scaled time requires, however the
// frames fall.
struct FixedCase {
  float frameDt;
  float timeScale;
  double seconds;
  int fixedSteps;
};
void PrintTo(const FixedCase& c, std::ostream* os) {
  *os << c.frameDt << " s frames at time scale " << c.timeScale << " for " << c.seconds << " s";
}

class FixedStepTest : public ProbeFixture, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedStepTest, RunsAsOftenAsScaledTimeRequires) {
  const FixedCase& c = GetParam();
  Probe& p = Spawn<Probe>("Body", "body");
  auto& system = scene.AddSystem(std::make_unique<CountingSystem>());
  scene.SetTimeScale(c.timeScale);
  StepSeconds(c.seconds, c.frameDt);
  EXPECT_EQ(p.fixedUpdates, c.fixedSteps);
  EXPECT_EQ(system.fixedSteps, c.fixedSteps);
}

INSTANTIATE_TEST_SUITE_P(Frames, FixedStepTest,
                         ::testing::Values(FixedCase{1 / 60.f, 1, 1, 50}, FixedCase{1 / 30.f, 1, 1, 50},
                                           FixedCase{1 / 144.f, 1, 1, 50}, FixedCase{0.02f, 1, 1, 50},
                                           FixedCase{0.05f, 1, 1, 50}, FixedCase{0.1f, 1, 1, 50},
                                           FixedCase{1 / 60.f, 1, 60, 3000}, FixedCase{1 / 60.f, 2, 1, 100},
                                           FixedCase{1 / 60.f, 0.5f, 1, 25}, FixedCase{1 / 60.f, 0, 1, 0}));

// A frame no loop could catch up with (a huge frame time or time scale) runs
// a bounded number of physics steps and drops the rest, saying so once; the
// frames after it run as usual. A frame time that is no number is no time.
TEST_F(ProbeFixture, HugeFramesRunABoundedNumberOfPhysicsSteps) {
  LogCapture log;
  Probe& p = Spawn<Probe>("Body", "body");
  scene.Step(1e9f);
  EXPECT_EQ(p.fixedUpdates, Scene::kMaxFixedStepsPerFrame);
  scene.SetTimeScale(1e30f);
  EXPECT_EQ(scene.Time().timeScale, Scene::kMaxTimeScale);
  scene.Step(1e6f);
  EXPECT_EQ(p.fixedUpdates, 2 * Scene::kMaxFixedStepsPerFrame);
  EXPECT_EQ(log.CountContaining("physics steps; the physics time past them is dropped"), 1);

  scene.SetTimeScale(1);
  const int before = p.fixedUpdates;
  StepSeconds(1, 1 / 60.f);
  EXPECT_EQ(p.fixedUpdates - before, 50);
  const double time = scene.Time().time;
  for (float bad : {NAN, -1.f, INFINITY}) scene.Step(bad);
  EXPECT_EQ(scene.Time().time, time);
  scene.SetTimeScale(NAN);
  EXPECT_EQ(scene.Time().timeScale, 0);
}

}  // namespace
}  // namespace hg::test
