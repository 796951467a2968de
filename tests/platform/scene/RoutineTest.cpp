// Routines: waits, resumption after the frame steps, ending with their owner,
// awaiting each other and standing still while game time is paused.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Probe.h"
#include "platform/scene/Log.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"

namespace hg::test {
namespace {

using Lines = std::vector<std::string>;

enum class Wait { Seconds, Frame, Until, While };

// Owns the routines under test and records the frames in which they start and continue, so that a
// test can compare frame numbers after stepping the scene.
class Runner : public Component {
 public:
  long long FrameNow() const { return GetScene().Time().frame; }

  // The part before the wait runs inside StartRoutine. resumedFrame is written after the wait, so
  // it stays -1 if the routine is stopped first.
  Routine WaitOnce(Wait wait, double seconds) {
    firstStepFrame = FrameNow();
    switch (wait) {
      case Wait::Seconds: co_await WaitSeconds(seconds); break;
      case Wait::Frame: co_await NextFrame(); break;
      // Both conditions turn on frame 5: Until waits for its condition to become true, While for
      // its condition to become false.
      case Wait::Until: co_await WaitUntil([this] { return FrameNow() >= 5; }); break;
      case Wait::While: co_await WaitWhile([this] { return FrameNow() < 5; }); break;
    }
    resumedFrame = FrameNow();
  }

  /// Counts one tick per frame forever into `ticks`, which the Routine's
  /// frame shares as long as it lives.
  static Routine Ticker(std::shared_ptr<int> ticks) {
    for (;;) {
      // The tick comes before the wait, so a Ticker started n frames ago has counted n + 1.
      ++*ticks;
      co_await NextFrame();
    }
  }

  // With 0 frames the loop is skipped and the routine ends without waiting at all. Started in
  // frame 0 with 3 frames, it ends in frame 3.
  Routine Sleeper(int frames) {
    for (int i = 0; i < frames; ++i) co_await NextFrame();
  }

  // The handle is taken by value, so the suspended routine keeps its own copy after the caller's
  // has gone.
  Routine Waiter(RoutineHandle other) {
    co_await other;
    resumedFrame = FrameNow();
  }

  // Starts the inner routine from within a running one, on the same owner, and then waits for it.
  Routine StartAndAwait(int frames) {
    RoutineHandle inner = StartRoutine(Sleeper(frames));
    co_await inner;
    resumedFrame = FrameNow();
  }

  Routine Journaling() {
    for (;;) {
      co_await NextFrame();
      Journal().push_back("routine.Resume");
    }
  }

  Routine Timed() {
    for (;;) {
      // Waits in game time, so the time scale changes how many frames pass between two ticks.
      co_await WaitSeconds(0.5);
      ++ticks;
    }
  }

  // Frame 0 is a valid result, so -1 marks a point that was not reached.
  long long firstStepFrame = -1;
  long long resumedFrame = -1;
  int ticks = 0;
};

class RoutineTest : public ProbeFixture {
 protected:
  Runner& NewRunner(const char* name = "Runner") { return Spawn<Runner>(name); }
};

// One wait, the time scale it runs under and the frame in which it must end, counted from a start
// in frame 0.
struct WaitCase {
  const char* name;
  Wait wait;
  double seconds;
  float timeScale;
  long long resumeFrame;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineWaitTest : public RoutineTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(RoutineWaitTest, FirstStepRunsAtOnceAndTheWaitEndsOnTheRightFrame) {
  const WaitCase& c = GetParam();
  Runner& r = NewRunner();
  scene.SetTimeScale(c.timeScale);
  RoutineHandle h = r.StartRoutine(r.WaitOnce(c.wait, c.seconds));
  EXPECT_EQ(r.firstStepFrame, 0);
  // Holds for a wait of zero seconds too: it still gives up the rest of the current frame.
  EXPECT_TRUE(h.Running());
  while (h.Running() && scene.Time().frame < 1000) scene.Step(kFrame);
  EXPECT_EQ(r.resumedFrame, c.resumeFrame);
}

// A second of game time is 60 frames at normal speed, 30 at double and 120 at half speed. Zero
// seconds ends in frame 1, just as NextFrame does.
INSTANTIATE_TEST_SUITE_P(
    Waits, RoutineWaitTest,
    ::testing::Values(WaitCase{"OneSecond", Wait::Seconds, 1, 1, 60}, WaitCase{"HalfSecond", Wait::Seconds, 0.5, 1, 30},
                      WaitCase{"OneSecondAtDoubleSpeed", Wait::Seconds, 1, 2, 30},
                      WaitCase{"OneSecondAtHalfSpeed", Wait::Seconds, 1, 0.5f, 120},
                      WaitCase{"ZeroSeconds", Wait::Seconds, 0, 1, 1}, WaitCase{"NextFrame", Wait::Frame, 0, 1, 1},
                      WaitCase{"Until", Wait::Until, 0, 1, 5}, WaitCase{"While", Wait::While, 0, 1, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, ResumesAfterTheFrameSteps) {
  Spawn<Probe>("Probe", "probe");
  scene.AddSystem(std::make_unique<CountingSystem>());
  Runner& r = NewRunner();
  r.StartRoutine(r.Journaling());
  // Drops what spawning journaled, so that the list below holds a single frame.
  TakeJournal();
  scene.Step(kFrame);
  EXPECT_EQ(TakeJournal(), (Lines{"probe.Start", "probe.Update", "system.FrameStep", "routine.Resume"}));
}

// Every way a Routine ends: a ticking Routine has ticked 4 times (first step
// and 3 frames) when the end comes between frames.
struct EndCase {
  const char* name;
  std::function<void(Scene&, Runner&, const RoutineHandle&)> end;
  int finalTicks;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RoutineEndTest : public RoutineTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RoutineEndTest, EndsAndReleasesItsFrame) {
  SceneObject& parent = scene.CreateObject("Parent");
  // The runner sits under a parent so that a case can deactivate it from above.
  SceneObject& o = scene.CreateObject("Runner", &parent);
  Runner& r = o.AddComponent<Runner>();
  scene.Awaken(parent);
  // Tells later whether the runner still exists; r and o must not be used once a case has
  // destroyed it.
  Ref<Runner> ref(r);
  auto ticks = std::make_shared<int>(0);
  RoutineHandle h = r.StartRoutine(Runner::Ticker(ticks));
  StepFrames(3);
  ASSERT_EQ(*ticks, 4);

  GetParam().end(scene, r, h);
  StepFrames(3);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(*ticks, GetParam().finalTicks);
  // The routine's frame holds a copy of the pointer. A count of 1 means that just the local one is
  // left, so the frame and its parameters were destroyed.
  EXPECT_EQ(ticks.use_count(), 1) << "the Routine's frame was not released";
  if (ref) {
    // Undoes either kind of deactivation: a routine that ended with its owner's deactivation must
    // not resume when the owner is active again.
    parent.SetActive(true);
    o.SetActive(true);
    StepFrames(3);
    EXPECT_EQ(*ticks, GetParam().finalTicks) << "an ended Routine came back";
  }
}

// Destroy takes effect after the next frame's steps, so the routine resumes once more and reaches
// 5 ticks. The other ends act between frames and leave the count at 4.
INSTANTIATE_TEST_SUITE_P(
    Enders, RoutineEndTest,
    ::testing::Values(
        EndCase{"OwnerDeactivated", [](Scene&, Runner& r, const RoutineHandle&) { r.Object().SetActive(false); }, 4},
        EndCase{"ParentDeactivated",
                [](Scene&, Runner& r, const RoutineHandle&) { r.Object().Node().Parent()->SetActive(false); }, 4},
        EndCase{"OwnerDestroyedAtOnce", [](Scene& s, Runner& r, const RoutineHandle&) { s.DestroyImmediate(r.Object()); },
                4},
        EndCase{"OwnerDestroyedAfterTheFrame", [](Scene& s, Runner& r, const RoutineHandle&) { s.Destroy(r.Object()); },
                5},
        EndCase{"StopAllRoutines", [](Scene&, Runner& r, const RoutineHandle&) { r.StopAllRoutines(); }, 4},
        EndCase{"StopRoutine", [](Scene&, Runner& r, const RoutineHandle& h) { r.StopRoutine(h); }, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, CannotStartOnAnInactiveObject) {
  SceneObject& o = scene.CreateObject("Sleeping");
  Runner& r = o.AddComponent<Runner>();
  scene.Awaken(o);
  o.SetActive(false);
  auto ticks = std::make_shared<int>(0);
  // Must exist before the start, whose warning it captures.
  LogCapture log;
  RoutineHandle h = r.StartRoutine(Runner::Ticker(ticks));
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(ticks.use_count(), 1) << "the refused Routine's frame was not released";
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  // The refused start must not have been kept for later: activating the object leaves the count at
  // 0, without even a first step.
  o.SetActive(true);
  StepFrames(2);
  EXPECT_EQ(*ticks, 0);
}

// A Routine awaiting another continues in the frame the other one ends.
struct AwaitCase {
  const char* name;
  // Starts what the waiter awaits on `other` and the waiter on `waiter`; may
  // install a hook that ends it early.
  std::function<void(Scene&, Runner& waiter, Runner& other)> start;
  long long resumeFrame;
};
void PrintTo(const AwaitCase& c, std::ostream* os) { *os << c.name; }

class RoutineAwaitTest : public RoutineTest, public ::testing::WithParamInterface<AwaitCase> {};

TEST_P(RoutineAwaitTest, ContinuesInTheFrameTheAwaitedOneEnds) {
  // Cases that end a routine in mid-frame hang their action on this probe's Update through the
  // shared hook.
  Spawn<Probe>("Clock", "clock");  // its frame step lets cases act mid-frame
  Runner& other = NewRunner("Other");
  Runner& waiter = NewRunner("Waiter");
  GetParam().start(scene, waiter, other);
  StepFrames(10);
  EXPECT_EQ(waiter.resumedFrame, GetParam().resumeFrame);
}

// Runs the action during Update of the given frame, before that frame's routines resume. It would
// run once per updating probe, so the tests here spawn a single one. The hook refers to the scene,
// and the fixture clears it before the scene is torn down.
void AtUpdateOfFrame(Scene& s, long long frame, std::function<void()> act) {
  ProbeHook() = [&s, frame, act](Probe&, std::string_view step) {
    if (step == "Update" && s.Time().frame == frame) act();
  };
}

// The frame expected is the one in which the awaited routine ends, for whatever reason: 3 after
// sleeping 3 frames, 2 or 4 when it is stopped or loses its owner during that frame's Update. 0
// means that the waiter went on before the first step.
INSTANTIATE_TEST_SUITE_P(
    Awaits, RoutineAwaitTest,
    ::testing::Values(
        AwaitCase{"StartedEarlier",
                  [](Scene&, Runner& w, Runner& o) { w.StartRoutine(w.Waiter(o.StartRoutine(o.Sleeper(3)))); }, 3},
        AwaitCase{"StartedByTheWaiter", [](Scene&, Runner& w, Runner&) { w.StartRoutine(w.StartAndAwait(3)); }, 3},
        AwaitCase{"StoppedInAFrameStep",
                  [](Scene& s, Runner& w, Runner& o) {
                    RoutineHandle h = o.StartRoutine(o.Sleeper(100));
                    w.StartRoutine(w.Waiter(h));
                    AtUpdateOfFrame(s, 2, [&o, h] { o.StopRoutine(h); });
                  },
                  2},
        AwaitCase{"OwnerDestroyedInAFrameStep",
                  [](Scene& s, Runner& w, Runner& o) {
                    w.StartRoutine(w.Waiter(o.StartRoutine(o.Sleeper(100))));
                    AtUpdateOfFrame(s, 4, [&s, &o] { s.DestroyImmediate(o.Object()); });
                  },
                  4},
        AwaitCase{"AlreadyEnded",
                  [](Scene&, Runner& w, Runner& o) {
                    // Sleeper(0) is over before StartRoutine returns, so the waiter gets the
                    // handle of a finished routine.
                    RoutineHandle h = o.StartRoutine(o.Sleeper(0));
                    w.StartRoutine(w.Waiter(h));
                  },
                  0},
        AwaitCase{"RefusedStart",
                  [](Scene&, Runner& w, Runner& o) {
                    // An inactive owner refuses the start. Awaiting the handle it returns must not
                    // leave the waiter hanging.
                    o.Object().SetActive(false);
                    w.StartRoutine(w.Waiter(o.StartRoutine(o.Sleeper(3))));
                  },
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, PausedGameTimeStopsRoutines) {
  Runner& r = NewRunner();
  auto frames = std::make_shared<int>(0);
  r.StartRoutine(Runner::Ticker(frames));
  r.StartRoutine(r.Timed());
  StepSeconds(1);
  // One tick from the first step and one for each of the 60 frames; the timed routine ticked at
  // 0.5 and 1 second.
  EXPECT_EQ(*frames, 61);
  EXPECT_EQ(r.ticks, 2);

  scene.SetTimeScale(0);
  auto late = std::make_shared<int>(0);
  r.StartRoutine(Runner::Ticker(late));
  EXPECT_EQ(*late, 1) << "a Routine started while paused still runs its first step";
  // Frames are still stepped here, but with a time scale of 0 even routines waiting for just the
  // next frame stay suspended.
  StepSeconds(5);
  EXPECT_EQ(*frames, 61);
  EXPECT_EQ(r.ticks, 2);
  EXPECT_EQ(*late, 1);

  scene.SetTimeScale(1);
  StepSeconds(0.5);
  // Half a second is 30 frames, and the counts go on where they stopped: 61 + 30 = 91 and 1 + 30 =
  // 31. The timed routine needs a full half second for its third tick, as the pause added nothing
  // to its wait.
  EXPECT_EQ(*frames, 91);
  EXPECT_EQ(r.ticks, 3);
  EXPECT_EQ(*late, 31);
}

}  // namespace
}  // namespace hg::test
