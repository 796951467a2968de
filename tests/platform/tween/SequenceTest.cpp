#include "platform/tween/Sequence.h"

#include <gtest/gtest.h>

#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {

constexpr float kFrame = 0.1f;
const Vec3 kFirstStop{5, 10, -5};
const Vec3 kSecondStop{-8, 10, 12};

// Plays the opening camera tour from its first frame, as the tutorial does.
class TourProbe : public Component {
 public:
  double startedAt = -1;
  int completions = 0;
  TweenHandle handle;
  void Start() override {
    auto& cam = *Object().GetComponent<ViewCamera>();
    startedAt = Now();
    handle = Sequence(GetScene())
                 .Append(Tween::MoveTo(Object(), kFirstStop, 1.5f))
                 .Append(Tween::FieldOfViewTo(cam, 40, 3.2f))
                 .Append(Tween::FieldOfViewTo(cam, 73, 2))
                 .Append(Tween::MoveTo(Object(), kSecondStop, 1.5f))
                 .OnComplete(*this, [this] { ++completions; })
                 .Play();
  }
};

TEST(SequenceTest, CameraTourStepsFollowEachOtherAndCompleteAfterTheirSum) {
  Scene scene;
  auto& camObject = scene.CreateObject("Camera");
  camObject.Node().SetPosition({0, 10, -20});
  auto& cam = camObject.AddComponent<ViewCamera>();
  auto& tour = camObject.AddComponent<TourProbe>();
  scene.Awaken(camObject);

  scene.Step(kFrame);  // the tour starts in this frame
  ASSERT_TRUE(tour.handle.IsActive());
  auto stepUntil = [&](double elapsed) {
    while (scene.Time().time - tour.startedAt + 1e-4 < elapsed) scene.Step(kFrame);
  };

  stepUntil(1.5);  // the first move has just ended
  EXPECT_EQ(camObject.Node().Position(), kFirstStop);
  EXPECT_NEAR(cam.FieldOfView(), 60, 1e-3f);
  stepUntil(4.7);  // the first field-of-view change has just ended
  EXPECT_NEAR(cam.FieldOfView(), 40, 1e-3f);
  stepUntil(6.7);  // the last move begins from the first stop
  EXPECT_NEAR(cam.FieldOfView(), 73, 1e-3f);
  EXPECT_NEAR(Vec3::Distance(camObject.Node().Position(), kFirstStop), 0, 1e-3f);

  stepUntil(8.2 - kFrame);  // one frame short of the end
  EXPECT_TRUE(tour.handle.IsActive());
  EXPECT_EQ(tour.completions, 0);
  EXPECT_NE(camObject.Node().Position(), kSecondStop);

  scene.Step(kFrame);  // 8.2 s after the start
  EXPECT_FALSE(tour.handle.IsActive());
  EXPECT_TRUE(tour.handle.IsComplete());
  EXPECT_EQ(tour.completions, 1);
  EXPECT_EQ(camObject.Node().Position(), kSecondStop);
  EXPECT_EQ(cam.FieldOfView(), 73);

  for (int i = 0; i < 20; ++i) scene.Step(kFrame);
  EXPECT_EQ(tour.completions, 1);
  EXPECT_EQ(TweenSystem::Of(scene).ActiveCount(), 0u);
}

TEST(SequenceTest, ACompletionAtOddFrameTimesIsNeverEarly) {
  // Frames of 1/60 s do not divide the steps; the callback comes in the
  // first frame at or after 8.2 s of game time.
  Scene scene;
  auto& o = scene.CreateObject("Camera");
  auto& cam = o.AddComponent<ViewCamera>();
  scene.Awaken(o);
  double completedAt = -1;
  Sequence(scene)
      .Append(Tween::MoveTo(o, kFirstStop, 1.5f))
      .Append(Tween::FieldOfViewTo(cam, 40, 3.2f))
      .AppendInterval(2)
      .Append(Tween::MoveTo(o, kSecondStop, 1.5f))
      .OnComplete(o.WeakToken(), [&] { completedAt = scene.Time().time; })
      .Play();
  for (int i = 0; i < 600 && completedAt < 0; ++i) scene.Step(1 / 60.f);
  EXPECT_GE(completedAt, 8.2 - 1e-6);
  EXPECT_LT(completedAt, 8.2 + 1 / 60.0);
}

}  // namespace
}  // namespace hg
