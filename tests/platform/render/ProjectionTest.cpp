#include <gtest/gtest.h>

#include "platform/render/CameraMatrices.h"
#include "platform/render/UiLayout.h"
#include "platform/view/ViewProjection.h"

namespace hg {
namespace {

struct CameraCase {
  const char* name;
  Vec3 position;
  Vec3 euler;
  float fov;
  Vec2 viewport;
};

const CameraCase kCameras[] = {
    {"village", {0, 20, -19}, {50, 0, 0}, 73, {1280, 720}},
    {"turned", {5, 8, 3}, {20, 135, 0}, 60, {1920, 1080}},
    {"rolledPortrait", {-4, 2, 6}, {-10, 200, 15}, 40, {720, 1280}},
};

class ProjectionTest : public ::testing::TestWithParam<CameraCase> {};

// What the GPU draws and what the game projects (labels, taps) must land on
// the same pixel, or labels drift off their buildings.
TEST_P(ProjectionTest, GpuAndGameProjectAlike) {
  const CameraCase& c = GetParam();
  Quat rot = Quat::Euler(c.euler.x, c.euler.y, c.euler.z);
  ViewProjection game(c.position, rot, c.fov, 0.3f, 300, c.viewport);
  CameraMatrices gpu = CameraMatrices::Perspective(c.position, rot, c.fov, 0.3f, 300, c.viewport);
  Vec3 f = rot * Vec3::Forward(), r = rot * Vec3::Right(), u = rot * Vec3::Up();
  for (float depth : {1.f, 12.f, 80.f}) {
    for (Vec2 off : {Vec2{0, 0}, Vec2{0.3f, -0.2f}, Vec2{-0.4f, 0.25f}}) {
      Vec3 world = c.position + f * depth + r * (off.x * depth) + u * (off.y * depth);
      Vec3 a = game.WorldToScreen(world);
      Vec3 b = gpu.ToScreen(world, c.viewport);
      EXPECT_NEAR(a.x, b.x, 0.02f);
      EXPECT_NEAR(a.y, b.y, 0.02f);
      EXPECT_GT(b.z, 0);
      EXPECT_LT(b.z, 1);
    }
  }
  // Behind the camera the GPU clips.
  EXPECT_TRUE(gpu.ToScreen(c.position - f * 5, c.viewport).z > 1 || gpu.ToScreen(c.position - f * 5, c.viewport).z < 0);
}

TEST_P(ProjectionTest, WorldLabelsLandOnTheProjectedPointWithYDown) {
  const CameraCase& c = GetParam();
  Quat rot = Quat::Euler(c.euler.x, c.euler.y, c.euler.z);
  ViewProjection view(c.position, rot, c.fov, 0.3f, 300, c.viewport);
  UiLayout layout(c.viewport, 1);
  Vec3 ahead = c.position + rot * Vec3{1, 2, 15};
  Vec3 s = view.WorldToScreen(ahead);
  auto at = layout.WorldSpace(view, ahead, 0.3f);
  ASSERT_TRUE(at);
  EXPECT_NEAR(at->x, s.x, 1e-3f);
  EXPECT_NEAR(at->y, c.viewport.y - s.y, 1e-3f);
  // Behind the camera, or far off the side, nothing is drawn.
  EXPECT_FALSE(layout.WorldSpace(view, c.position - rot * Vec3{0, 0, 5}, 0.3f));
  EXPECT_FALSE(layout.WorldSpace(view, c.position + rot * Vec3{500, 0, 10}, 0.3f));
}

INSTANTIATE_TEST_SUITE_P(Cameras, ProjectionTest, ::testing::ValuesIn(kCameras),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LightViewTest, SunViewCoversTheWholeSphere) {
  Vec3 centre{3, 1, -2};
  const float radius = 20;
  for (Vec3 dir : {Vec3{0.3f, -1, 0.4f}, Vec3{0, -1, 0}, Vec3{1, -0.2f, 0}}) {
    CameraMatrices sun = CameraMatrices::LightView(centre, radius, dir);
    for (Vec3 p : {Vec3{1, 0, 0}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, -1, 0}, Vec3{0, 0, 1}, Vec3{0, 0, -1}}) {
      Vec3 s = sun.ToScreen(centre + p * (radius * 0.99f), {1, 1});
      EXPECT_GE(s.x, 0);
      EXPECT_LE(s.x, 1);
      EXPECT_GE(s.y, 0);
      EXPECT_LE(s.y, 1);
      EXPECT_GE(s.z, 0);
      EXPECT_LE(s.z, 1);
    }
    // Nearer the sun means smaller depth.
    EXPECT_LT(sun.ToScreen(centre - dir.Normalized() * 5, {1, 1}).z, sun.ToScreen(centre, {1, 1}).z);
  }
}

struct LayoutCase {
  const char* name;
  Vec2 screen;
  float uiScale;
  Vec2 authored;  // pixels from the centre of the 1280 x 720 reference, y up
  Vec2 expected;  // draw position, y down
  float sizeScale;
};

class UiLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// The HUD's authored pixels scale with the window so the whole layout stays
// on screen; the player's UI scale grows text and buttons only.
TEST_P(UiLayoutTest, ScreenSpaceScalesWithTheWindow) {
  const LayoutCase& c = GetParam();
  UiLayout layout(c.screen, c.uiScale);
  Vec2 at = layout.ScreenSpace(c.authored);
  EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
  EXPECT_NEAR(layout.SizeScale(), c.sizeScale, 1e-5f);
  Vec2 p = layout.DrawToPointer(at);
  EXPECT_EQ(layout.PointerToDraw(p), at);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UiLayoutTest,
    ::testing::Values(LayoutCase{"reference", {1280, 720}, 1, {-560, 320}, {80, 40}, 1},
                      LayoutCase{"doubled", {2560, 1440}, 1, {-560, 320}, {160, 80}, 2},
                      LayoutCase{"zoomedUi", {1280, 720}, 1.5f, {-560, 320}, {80, 40}, 1.5f},
                      // A phone held upright: the width limits the scale.
                      LayoutCase{"portrait", {720, 1280}, 1, {-560, 320}, {45, 460}, 0.5625f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hg
