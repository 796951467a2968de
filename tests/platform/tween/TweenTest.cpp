#include "platform/tween/TweenSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextLabel.h"
#include "platform/tween/Sequence.h"
#include "platform/scene/IColoured.h"

namespace hg {
namespace {

constexpr float kFrame = 0.1f;

void StepSeconds(Scene& scene, float seconds) {
  int frames = static_cast<int>(seconds / kFrame + 0.5f);
  for (int i = 0; i < frames; ++i) scene.Step(kFrame);
}

class TweenTest : public ::testing::Test {
 protected:
  SceneObject& Make(const char* name, Vec3 position = {}) {
    auto& o = scene.CreateObject(name);
    o.Node().SetPosition(position);
    scene.Awaken(o);
    return o;
  }
  Scene scene;
  TweenSystem& tweens = TweenSystem::Of(scene);
};

struct EaseCase {
  const char* name;
  Ease ease;
  float halfway;  // share of the way covered at half the duration
};

const EaseCase kEases[] = {
    {"Linear", Ease::Linear, 0.5f},
    {"Default", Ease::Default, 0.75f},  // an ease-out: ahead of linear
    {"OutCubic", Ease::OutCubic, 0.875f},
    {"InQuad", Ease::InQuad, 0.25f},
};

class EaseTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, MoveCoversItsEasedShareAndEndsExactlyOnTarget) {
  auto& o = Make("Box", {0, 1, 0});
  tweens.MoveTo(o, {10, 1, -4}, 2, GetParam().ease);
  StepSeconds(scene, 1);
  EXPECT_NEAR(o.Node().Position().x, 10 * GetParam().halfway, 1e-3f);
  EXPECT_NEAR(o.Node().Position().z, -4 * GetParam().halfway, 1e-3f);
  StepSeconds(scene, 1);
  EXPECT_EQ(o.Node().Position(), Vec3(10, 1, -4));
}

INSTANTIATE_TEST_SUITE_P(Eases, EaseTest, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

// Slides its object along x every frame, as a navigation agent would.
class Slider : public Component {
 public:
  void Update() override { Node().SetPosition(Node().Position() + Vec3(1, 0, 0)); }
};

TEST_F(TweenTest, VerticalMoveLeavesTheHorizontalPlacementToOthers) {
  auto& o = scene.CreateObject("Marker");
  o.Node().SetPosition({0, 2, 3});
  o.AddComponent<Slider>();
  scene.Awaken(o);
  tweens.MoveYTo(o, 5, 1, Ease::Linear);
  StepSeconds(scene, 1);
  EXPECT_EQ(o.Node().Position(), Vec3(10, 5, 3));
}

TEST_F(TweenTest, LookAtYTurnsAboutTheVerticalAxisAndEndsUprightFacingTheTarget) {
  auto& upright = Make("Citizen", {1, 0, 1});
  auto& tilted = Make("TowerHead", {1, 0, 1});
  tilted.Node().SetRotation(Quat::Euler(25, -70, 15));
  const Vec3 target{4, 5, 5};  // 3 right, 4 ahead, higher up
  tweens.LookAtY(upright, target, 0.5f);
  tweens.LookAtY(tilted, target, 0.5f);

  scene.Step(kFrame);
  EXPECT_NEAR((upright.Node().Up() - Vec3::Up()).Length(), 0, 1e-4f);  // only turns about y
  StepSeconds(scene, 0.4f);
  for (SceneObject* o : {&upright, &tilted}) {
    EXPECT_NEAR((o->Node().Forward() - Vec3(0.6f, 0, 0.8f)).Length(), 0, 1e-4f) << o->Name();
    EXPECT_NEAR((o->Node().Up() - Vec3::Up()).Length(), 0, 1e-4f) << o->Name();
  }
}

// Turns that overlap, as a tower's head starts one at every physics step:
// the rotations each frame must be exactly those of the same turns played
// one by one with a completion callback each (which no frame may take a
// shortcut over), for a head on a base that turns too, a flag on the head,
// a pennant on the head whose turns always have a callback, a loner also
// moved, and turns begun while others run.
TEST_F(TweenTest, OverlappingTurnsLeaveExactlyTheRotationsOfTurnsPlayedOneByOne) {
  auto play = [](bool withCallbacks) {
    Scene scene;
    auto make = [&](const char* name, SceneObject* parent, Vec3 at) -> SceneObject& {
      SceneObject& o = scene.CreateObject(name, parent);
      o.Node().SetPosition(at);
      scene.Awaken(o);
      return o;
    };
    SceneObject& base = make("Base", nullptr, {2, 0, 1});
    SceneObject& head = make("Head", &base, {2, 3, 1});
    SceneObject& flag = make("Flag", &head, {2.5f, 4, 1});
    SceneObject& pennant = make("Pennant", &head, {1.5f, 4, 1});
    SceneObject& loner = make("Loner", nullptr, {-3, 0, 0});
    auto turn = [&](SceneObject& o, Vec3 at, float seconds, bool callback = false) {
      if (withCallbacks || callback) {
        Sequence(scene).Append(Tween::LookAtY(o, at, seconds)).OnComplete(o.WeakToken(), [] {}).Play();
      } else {
        TweenSystem::Of(scene).LookAtY(o, at, seconds);
      }
    };
    std::vector<Quat> seen;
    for (int f = 0; f < 60; ++f) {
      const Vec3 enemy{8 * std::cos(0.2f * f), 0, 8 * std::sin(0.3f * f)};
      turn(head, enemy, 0.7f);
      if (f % 7 == 0) turn(base, -enemy, 1.3f);
      if (f % 3 == 0) turn(flag, {enemy.z, 0, enemy.x}, 0.5f);
      if (f % 4 == 1) turn(pennant, {enemy.x, 0, -enemy.z}, 0.6f, true);  // read between the head's turns
      turn(loner, enemy, 0.4f);
      if (f % 5 == 0) TweenSystem::Of(scene).MoveTo(loner, enemy * 0.1f, 0.3f);
      scene.Step(f % 4 == 0 ? 0.05f : kFrame);
      for (SceneObject* o : {&base, &head, &flag, &pennant, &loner}) {
        seen.push_back(o->Node().Rotation());
        seen.push_back(o->Node().LocalRotation());
      }
    }
    return seen;
  };
  const std::vector<Quat> shortcut = play(false);
  const std::vector<Quat> oneByOne = play(true);
  ASSERT_EQ(shortcut.size(), oneByOne.size());
  for (size_t i = 0; i < shortcut.size(); ++i) {
    const Quat a = shortcut[i], b = oneByOne[i];
    ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << "frame " << i / 10 << ", value " << i % 10;
  }
}

// A turn started at every frame on a tower's head: the older turns leave
// as soon as a later one covers every write they have left, and the head
// turns exactly as with turns played one by one with a callback each (which
// keeps every one of them playing): when the turns keep their length, when
// later turns are shorter (the older ones show again once those end), and
// when handles are kept and some turns are killed once a later one began.
struct SupersedeCase {
  const char* name;
  float (*seconds)(int frame);
  bool killEveryFifth;  // keeps every handle and, at every fifth frame, kills the two turns before the newest
  size_t mostPlaying;   // tweens playing after any frame of the shortcut (0: any number)
};

const SupersedeCase kSupersedeCases[] = {
    {"SteadyLength", [](int) { return 0.5f; }, false, 3},
    {"ShorterLaterTurns", [](int f) { return f % 4 == 0 ? 0.9f : 0.15f; }, false, 0},
    {"KeptHandlesSomeKilled", [](int) { return 0.5f; }, true, 0},
};

class SupersedeTest : public ::testing::TestWithParam<SupersedeCase> {};

TEST_P(SupersedeTest, OlderTurnsLeaveOnlyWhenNoFrameCouldShowThem) {
  const SupersedeCase& c = GetParam();
  auto play = [&](bool withCallbacks, size_t* mostPlaying) {
    Scene scene;
    SceneObject& tower = scene.CreateObject("Tower");
    SceneObject& head = scene.CreateObject("Head", &tower);
    head.Node().SetPosition({0, 3, 0});
    scene.Awaken(tower);
    std::vector<TweenHandle> kept;
    std::vector<Quat> seen;
    for (int f = 0; f < 36; ++f) {
      const Vec3 enemy{6 * std::cos(0.4f * f), 0, 6 * std::sin(0.25f * f) + 2};
      const Tween turn = Tween::LookAtY(head, enemy, c.seconds(f));
      TweenHandle h = withCallbacks ? Sequence(scene).Append(turn).OnComplete(head.WeakToken(), [] {}).Play()
                                    : TweenSystem::Of(scene).Play(turn);
      if (c.killEveryFifth) kept.push_back(h);
      if (c.killEveryFifth && f % 5 == 4) {
        kept[kept.size() - 2].Kill();
        kept[kept.size() - 3].Kill();  // an older turn shows again
      }
      scene.Step(f % 3 == 0 ? 0.05f : kFrame);
      seen.push_back(head.Node().Rotation());
      if (mostPlaying) *mostPlaying = std::max(*mostPlaying, TweenSystem::Of(scene).ActiveCount());
    }
    for (int f = 0; f < 15; ++f) {  // the turns run out
      scene.Step(kFrame);
      seen.push_back(head.Node().Rotation());
    }
    return seen;
  };
  size_t mostPlaying = 0;
  const std::vector<Quat> shortcut = play(false, &mostPlaying);
  const std::vector<Quat> oneByOne = play(true, nullptr);
  ASSERT_EQ(shortcut.size(), oneByOne.size());
  for (size_t i = 0; i < shortcut.size(); ++i) {
    const Quat a = shortcut[i], b = oneByOne[i];
    ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w) << "frame " << i;
  }
  if (c.mostPlaying) {
    EXPECT_LE(mostPlaying, c.mostPlaying);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, SupersedeTest, ::testing::ValuesIn(kSupersedeCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Sprite : public Component, public IColoured {
 public:
  Colour colour{0.2f, 0.4f, 0.6f, 1};
  Colour GetColour() const override { return colour; }
  void SetColour(Colour c) override { colour = c; }
};

TEST_F(TweenTest, AlphaFadeChangesOnlyAlphaOnAnyColouredComponent) {
  auto& o = scene.CreateObject("Coin");
  auto& sprite = o.AddComponent<Sprite>();
  auto& label = o.AddComponent<TextLabel>();
  auto& viaInterface = scene.CreateObject("Other").AddComponent<Sprite>();
  scene.Awaken(o);
  tweens.FadeAlpha(sprite, 0, 1);
  tweens.FadeAlpha(label, 0.2f, 1);
  tweens.Play(Tween::FadeAlpha(static_cast<IColoured&>(viaInterface), 0, 1));
  StepSeconds(scene, 0.5f);
  EXPECT_NEAR(sprite.colour.a, 0.5f, 1e-4f);
  EXPECT_NEAR(label.GetColour().a, 0.6f, 1e-4f);
  EXPECT_NEAR(viaInterface.colour.a, 0.5f, 1e-4f);
  StepSeconds(scene, 0.5f);
  EXPECT_EQ(sprite.colour, (Colour{0.2f, 0.4f, 0.6f, 0}));
  EXPECT_EQ(label.GetColour(), (Colour{1, 1, 1, 0.2f}));
  EXPECT_EQ(viaInterface.colour.a, 0);
}

struct DestroyCase {
  const char* name;
  bool destroyTarget;  // else the callback's owner is destroyed
};

class DestroyTest : public TweenTest, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyTest, ADestroyedTargetEndsTheTweenAndAGoneOwnerLosesItsCallback) {
  auto& target = Make("Enemy");
  auto& owner = Make("Manager");
  auto& manager = owner.AddComponent<Sprite>();
  int calls = 0;
  TweenHandle h = Sequence(scene)
                      .Append(Tween::MoveTo(target, {0, 0, 10}, 1))
                      .Append(Tween::LookAtY(target, {5, 0, 0}, 1))
                      .OnComplete(manager, [&] { ++calls; })
                      .Play();
  StepSeconds(scene, 0.5f);
  Ref<SceneObject> targetRef(target);
  scene.Destroy(GetParam().destroyTarget ? target : owner);
  StepSeconds(scene, 2);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(h.IsActive());
  if (GetParam().destroyTarget) {
    EXPECT_FALSE(targetRef);
    EXPECT_FALSE(h.IsComplete());
  } else {
    EXPECT_TRUE(h.IsComplete());  // the tween itself played on to its end
    EXPECT_EQ(target.Node().Position(), Vec3(0, 0, 10));
  }
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DestroyTest,
                         ::testing::Values(DestroyCase{"Target", true}, DestroyCase{"Owner", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillStopsWhereItIsWithoutCallback) {
  auto& o = Make("Box");
  int calls = 0;
  TweenHandle h = Sequence(scene).Append(Tween::MoveTo(o, {10, 0, 0}, 1, Ease::Linear)).OnComplete(o.WeakToken(), [&] {
    ++calls;
  }).Play();
  StepSeconds(scene, 0.5f);
  h.Kill();
  StepSeconds(scene, 1);
  EXPECT_NEAR(o.Node().Position().x, 5, 1e-3f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, BadDurationIsReportedAndEndsAtOnce) {
  LogCapture log;
  auto& o = Make("Box");
  TweenHandle h = tweens.MoveTo(o, {1, 2, 3}, -1);
  scene.Step(kFrame);
  EXPECT_EQ(o.Node().Position(), Vec3(1, 2, 3));
  EXPECT_TRUE(h.IsComplete());
  EXPECT_EQ(log.CountContaining("duration"), 1);
}

}  // namespace
}  // namespace hg
