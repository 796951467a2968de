/*
 * Checks that tweens and waiting routines both run on scaled game time: a time scale of 0 freezes
 * them where they are, and a scale of 1 lets them go on with the time they had left.
 */
#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace hg {
namespace {

class Waiter : public Component {
 public:
  bool done = false;
  void Start() override { StartRoutine(Wait()); }
  Routine Wait() {
    co_await WaitSeconds(1);
    done = true;
  }
};

TEST(TimeScaleTest, ZeroHoldsTweensAndRoutinesUntilTimeRunsAgain) {
  Scene scene;
  auto& o = scene.CreateObject("Box");
  auto& waiter = o.AddComponent<Waiter>();
  scene.Awaken(o);
  scene.Step(0.1f);  // the routine starts waiting at 0.1 s
  TweenHandle h = TweenSystem::Of(scene).MoveTo(o, {10, 0, 0}, 1, Ease::Linear);
  for (int i = 0; i < 5; ++i) scene.Step(0.1f);
  Vec3 held = o.Node().Position();
  EXPECT_NEAR(held.x, 5, 1e-3f);

  scene.SetTimeScale(0);
  // 30 s of frames pass, far more than the 0.5 s that the tween and the wait each have left, so
  // anything running on unscaled time would finish here.
  for (int i = 0; i < 300; ++i) scene.Step(0.1f);
  EXPECT_EQ(o.Node().Position(), held);
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(waiter.done);

  scene.SetTimeScale(1);
  for (int i = 0; i < 4; ++i) scene.Step(0.1f);
  EXPECT_FALSE(waiter.done);  // 0.9 s of game time waited so far
  EXPECT_TRUE(h.IsActive());
  scene.Step(0.1f);
  EXPECT_TRUE(waiter.done);
  EXPECT_TRUE(h.IsComplete());
  EXPECT_EQ(o.Node().Position(), Vec3(10, 0, 0));
}

}  // namespace
}  // namespace hg
