#include "platform/view/ViewCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace hg {
namespace {

TEST(ViewCameraTest, MainPrefersTheActiveCameraTaggedMainCamera) {
  Scene scene;
  EXPECT_EQ(ViewCamera::Main(scene), nullptr);

  auto& minimap = scene.CreateObject("Minimap");
  auto& minimapCam = minimap.AddComponent<ViewCamera>();
  scene.Awaken(minimap);
  EXPECT_EQ(ViewCamera::Main(scene), &minimapCam);  // the only camera

  auto& hidden = scene.CreateObject("HiddenMain");
  hidden.SetTag("MainCamera");
  hidden.AddComponent<ViewCamera>();
  hidden.SetActive(false);
  auto& main = scene.CreateObject("Main");
  main.SetTag("MainCamera");
  auto& mainCam = main.AddComponent<ViewCamera>();
  scene.Awaken(hidden);
  scene.Awaken(main);
  EXPECT_EQ(ViewCamera::Main(scene), &mainCam);

  main.SetActive(false);
  EXPECT_EQ(ViewCamera::Main(scene), &minimapCam);
}

TEST(ViewCameraTest, RaysAndProjectionFollowTheNodesWorldPlacement) {
  Scene scene;
  auto& rig = scene.CreateObject("Rig");
  rig.Node().SetPosition({10, 0, 0});
  rig.Node().SetRotation(Quat::Euler(0, 90, 0));
  auto& camObject = scene.CreateObject("Camera", &rig);
  camObject.Node().SetLocalPosition({0, 8, -6});
  camObject.Node().SetLocalRotation(Quat::Euler(40, 0, 0));
  auto& cam = camObject.AddComponent<ViewCamera>();
  scene.Awaken(rig);
  cam.SetViewport({800, 600});

  Vec3 forward = camObject.Node().Forward();
  Ray r = cam.ScreenPointToRay({400, 300});
  EXPECT_NEAR((r.direction - forward).Length(), 0, 1e-5f);
  EXPECT_NEAR((r.origin - (camObject.Node().Position() + forward * cam.NearClip())).Length(), 0, 1e-5f);

  Vec3 s = cam.WorldToScreenPoint(camObject.Node().Position() + forward * 20);
  EXPECT_NEAR(s.x, 400, 1e-2f);
  EXPECT_NEAR(s.y, 300, 1e-2f);
  EXPECT_NEAR(s.z, 20, 1e-3f);
  EXPECT_FALSE(cam.IsOnScreen(camObject.Node().Position() - forward * 20));
}

}  // namespace
}  // namespace hg

namespace hg {
namespace {

// The village's camera from above and behind: a wide view authored for 16:9.
struct FitCase {
  const char* name;
  Vec2 viewport;
  bool changes;  // the screen is too narrow for the authored width
};

class ViewCameraFitTest : public ::testing::TestWithParam<FitCase> {};

// On every shape of screen the ground the camera looks at is seen at least
// as wide as the minimum asks: the view widens and backs away on a narrow
// screen, and wide screens keep the authored view exactly.
TEST_P(ViewCameraFitTest, TheGroundInViewIsAtLeastAsWideAsAsked) {
  const FitCase& c = GetParam();
  Scene scene;
  auto& o = scene.CreateObject("Camera");
  o.Node().SetPosition({0, 26, -24});
  o.Node().SetRotation(Quat::Euler(50, 0, 0));
  auto& cam = o.AddComponent<ViewCamera>();
  cam.SetFieldOfView(73);
  cam.SetMinHorizontalFov(58);
  cam.SetViewport(c.viewport);
  scene.Awaken(o);

  // The point on the ground at the centre of the view, and the ground as
  // wide as 58 degrees makes it at the authored distance.
  const float toGround = 26 / std::sin(50 * 3.14159265f / 180);
  const Vec3 focus = Vec3{0, 26, -24} + o.Node().Forward() * toGround;
  const float halfWidth = toGround * std::tan(29 * 3.14159265f / 180);
  ViewProjection view = cam.Projection();
  for (float side : {-1.f, 1.f}) {
    Vec3 edge = focus + Vec3{side * halfWidth * 0.99f, 0, 0};
    EXPECT_TRUE(view.IsOnScreen(edge)) << c.name << " side " << side;
  }
  // The centre of the view stays where it was: panning and the tutorial's
  // stops frame the same things on every screen.
  Vec3 centre = view.WorldToScreen(focus);
  EXPECT_NEAR(centre.x, c.viewport.x * 0.5f, 1);
  EXPECT_NEAR(centre.y, c.viewport.y * 0.5f, 1);
  AspectFit fit = cam.Fit();
  EXPECT_LE(fit.fieldOfView, std::max(73.f, AspectFit::kMaxFitFov));
  if (c.changes) {
    EXPECT_GT(fit.distanceFactor * std::tan(fit.fieldOfView * 3.14159265f / 360), std::tan(73 * 3.14159265f / 360));
  } else {
    EXPECT_FLOAT_EQ(fit.fieldOfView, 73);
    EXPECT_FLOAT_EQ(fit.distanceFactor, 1);
    EXPECT_EQ(cam.EyePosition(), (Vec3{0, 26, -24}));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ViewCameraFitTest,
                         ::testing::Values(FitCase{"landscape", {1280, 720}, false},
                                           FitCase{"wide", {2400, 1080}, false},
                                           FitCase{"square", {1000, 1000}, false},
                                           FitCase{"portrait", {720, 1280}, true},
                                           FitCase{"tallPhone", {1080, 2520}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ViewCameraFitTest, NoMinimumOrABadOneLeavesTheAuthoredView) {
  for (float bad : {0.f, -5.f, std::nanf("")}) {
    AspectFit fit = AspectFit::For(73, bad, 9.f / 16.f);
    EXPECT_FLOAT_EQ(fit.fieldOfView, 73);
    EXPECT_FLOAT_EQ(fit.distanceFactor, 1);
  }
  // A degenerate aspect changes nothing rather than dividing by zero.
  EXPECT_FLOAT_EQ(AspectFit::For(73, 58, 0).distanceFactor, 1);
}

}  // namespace
}  // namespace hg

namespace hg {
namespace {

FramingStop Stop(float aspect, float pitch, float fov, float distance) {
  FramingStop s;
  s.aspect = aspect;
  s.pitch = pitch;
  s.fieldOfView = fov;
  s.distance = distance;
  return s;
}

// Upright, square and the authored 16:9.
std::vector<FramingStop> VillageFraming() {
  return {Stop(0.5f, 62, 0.7f, 0.8f), Stop(1, 56, 0.85f, 1), Stop(16.f / 9.f, 50, 1, 1)};
}

TEST(CameraFramingTest, StopsHoldAtTheEndsAndBlendByTheLogOfTheAspect) {
  struct Case {
    float aspect, pitch, fov, distance;
  };
  const float between = std::sqrt(0.5f * 1.f);  // halfway from 0.5 to 1 by the logarithm
  for (const Case& c : {Case{0.3f, 62, 0.7f, 0.8f}, Case{0.5f, 62, 0.7f, 0.8f}, Case{between, 59, 0.775f, 0.9f},
                        Case{1, 56, 0.85f, 1}, Case{16.f / 9.f, 50, 1, 1}, Case{3, 50, 1, 1}}) {
    SCOPED_TRACE(c.aspect);
    Framing f = Framing::At(VillageFraming(), c.aspect);
    ASSERT_TRUE(f.pitch.has_value());
    EXPECT_NEAR(*f.pitch, c.pitch, 1e-4f);
    EXPECT_NEAR(f.fieldOfViewFactor, c.fov, 1e-5f);
    EXPECT_NEAR(f.distanceFactor, c.distance, 1e-5f);
  }
  // No stops, or a screen with no shape, change nothing.
  EXPECT_FALSE(Framing::At({}, 0.5f).pitch.has_value());
  EXPECT_FALSE(Framing::At(VillageFraming(), 0).pitch.has_value());
  EXPECT_FALSE(Framing::At(VillageFraming(), std::nanf("")).pitch.has_value());
}

TEST(CameraFramingTest, BadStopsAreRefusedNamingTheStop) {
  struct Case {
    std::vector<FramingStop> stops;
    const char* names;
  };
  for (const Case& c : {Case{{Stop(1, 50, 1, 1), Stop(0.5f, 60, 1, 1)}, "framing[1].aspect"},
                        Case{{Stop(1, 0, 1, 1)}, "framing[0].pitch"}, Case{{Stop(1, 95, 1, 1)}, "framing[0].pitch"},
                        Case{{Stop(1, 50, 0.1f, 1)}, "framing[0].fieldOfView"},
                        Case{{Stop(1, 50, 1, std::nanf(""))}, "framing[0].distance"},
                        Case{{Stop(-1, 50, 1, 1)}, "framing[0].aspect"}}) {
    std::string problem;
    EXPECT_FALSE(Framing::Valid(c.stops, &problem)) << c.names;
    EXPECT_NE(problem.find(c.names), std::string::npos) << problem;
  }
  EXPECT_TRUE(Framing::Valid(VillageFraming(), nullptr));
}

class FramedCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    o.Node().SetPosition({0, 26, -24});
    o.Node().SetRotation(Quat::Euler(50, 0, 0));
    cam.SetFieldOfView(73);
    cam.SetFraming(VillageFraming());
    scene.Awaken(o);
  }
  // The ground point the node looks at.
  Vec3 Focus() const { return Vec3{0, 26, -24} + o.Node().Forward() * (26 / std::sin(50 * kDeg)); }

  static constexpr float kDeg = 3.14159265f / 180;
  Scene scene;
  SceneObject& o = scene.CreateObject("Camera");
  ViewCamera& cam = o.AddComponent<ViewCamera>();
};

// Held upright the view looks down more steeply with a narrower angle and
// stands closer, but still at the ground the node looks at: panning and the
// tutorial's stops frame the same places on every screen.
TEST_F(FramedCameraTest, AnUprightScreenPitchesAndClosesInOnTheSameGround) {
  cam.SetViewport({720, 1440});
  const Vec3 eye = cam.EyePosition();
  const Vec3 f = cam.ViewRotation() * Vec3::Forward();
  EXPECT_NEAR(std::asin(-f.y) / kDeg, 62, 1e-3f);
  EXPECT_NEAR(cam.Fit().fieldOfView, 73 * 0.7f, 1e-3f);
  EXPECT_NEAR((Focus() - eye).Length(), 0.8f * 26 / std::sin(50 * kDeg), 1e-3f);
  Vec3 centre = cam.Projection().WorldToScreen(Focus());
  EXPECT_NEAR(centre.x, 360, 0.5f);
  EXPECT_NEAR(centre.y, 720, 0.5f);
  // A drag covers the ground the closer view shows per pixel.
  EXPECT_NEAR(cam.Fit().distanceFactor, 0.8f, 1e-5f);
}

// On the shape the camera was authored for, it draws from its own node,
// bit for bit: the headless game's taps and labels see what they always did.
TEST_F(FramedCameraTest, TheAuthoredShapeKeepsTheNodesOwnPlacement) {
  cam.SetViewport({1280, 720});
  EXPECT_EQ(cam.EyePosition(), o.Node().Position());
  EXPECT_EQ(cam.ViewRotation(), o.Node().Rotation());
  EXPECT_EQ(cam.Fit().fieldOfView, 73);
}

// A minimum width still holds over a framing, by backing away only: a wider
// angle at a steep pitch would look past the ground under the camera.
TEST_F(FramedCameraTest, AMinimumWidthBacksAFramedViewAwayWithoutWidening) {
  cam.SetMinHorizontalFov(58);
  cam.SetViewport({720, 1440});
  AspectFit fit = cam.Fit();
  EXPECT_NEAR(fit.fieldOfView, 73 * 0.7f, 1e-3f);
  const float across = 2 * std::atan(std::tan(fit.fieldOfView * 0.5f * kDeg) * 0.5f) / kDeg;
  EXPECT_NEAR(fit.distanceFactor, 0.8f * std::tan(29 * kDeg) / std::tan(across * 0.5f * kDeg), 1e-3f);
}

TEST_F(FramedCameraTest, RefusedFramingKeepsTheOneBefore) {
  LogCapture log;
  cam.SetFraming({Stop(1, 50, 1, 1), Stop(1, 60, 1, 1)});
  EXPECT_EQ(log.CountContaining("framing[1].aspect"), 1);
  EXPECT_EQ(cam.FramingStops().size(), 3u);
}

}  // namespace
}  // namespace hg
