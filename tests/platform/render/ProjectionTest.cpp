#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/CameraMatrices.h"
#include "platform/render/UiLayout.h"
#include "platform/render/ViewFrustum.h"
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

// A model is skipped only when it cannot appear: every point the GPU puts
// inside the picture is seen, every point it clips is not, and a sphere
// reaching over an edge is kept.
TEST_P(ProjectionTest, FrustumKeepsWhatThePictureShows) {
  const CameraCase& c = GetParam();
  Quat rot = Quat::Euler(c.euler.x, c.euler.y, c.euler.z);
  CameraMatrices gpu = CameraMatrices::Perspective(c.position, rot, c.fov, 0.3f, 300, c.viewport);
  ViewFrustum frustum(gpu.viewProjection);
  Vec3 f = rot * Vec3::Forward(), r = rot * Vec3::Right(), u = rot * Vec3::Up();
  int inside = 0, outside = 0;
  for (float depth : {-5.f, 0.1f, 2.f, 40.f, 299.f, 320.f}) {
    for (float x = -2.f; x <= 2.f; x += 0.1f) {
      for (float y = -1.5f; y <= 1.5f; y += 0.1f) {
        Vec3 world = c.position + f * depth + r * (x * std::fabs(depth)) + u * (y * std::fabs(depth));
        glm::vec4 clip = gpu.viewProjection * glm::vec4(world.x, world.y, world.z, 1);
        float margin = 1e-3f * std::fabs(clip.w);
        bool in = clip.w > 0 && std::fabs(clip.x) < clip.w - margin && std::fabs(clip.y) < clip.w - margin &&
                  std::fabs(clip.z) < clip.w - margin;
        bool out = clip.w <= 0 || std::fabs(clip.x) > clip.w + margin || std::fabs(clip.y) > clip.w + margin ||
                   std::fabs(clip.z) > clip.w + margin;
        glm::vec3 p(world.x, world.y, world.z);
        if (in) {
          ++inside;
          EXPECT_TRUE(frustum.Sees(p, 0)) << "in the picture at depth " << depth << ", " << x << ", " << y;
        } else if (out) {
          ++outside;
          EXPECT_FALSE(frustum.Sees(p, 0)) << "clipped at depth " << depth << ", " << x << ", " << y;
        }
      }
    }
  }
  EXPECT_GT(inside, 50);
  EXPECT_GT(outside, 50);
  // A sphere whose centre is a metre past the left edge still shows its side.
  Vec3 edge = c.position + f * 20.f;
  for (float step = 0.f; step < 200.f; step += 0.05f) {
    Vec3 p = edge - r * step;
    if (!frustum.Sees(ToGlm(p), 0)) {
      Vec3 beyond = p - r * 1.f;
      EXPECT_TRUE(frustum.Sees(ToGlm(beyond), 1.5f));
      EXPECT_FALSE(frustum.Sees(ToGlm(beyond - r * 3.f), 1.5f));
      break;
    }
  }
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
  float density;
  UiInsets safe;
  Vec2 anchor;    // -1..1 over the safe area, y up
  Vec2 offset;    // dp from the anchor, y up
  Vec2 expected;  // draw position, y down
  float dpScale;
};

class UiLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// Elements hold to their edge of the safe area on every shape of screen;
// dp follow the density or the short side, and the UI scale grows offsets
// and sizes alike.
TEST_P(UiLayoutTest, AnchoredElementsHoldToTheirEdge) {
  const LayoutCase& c = GetParam();
  UiLayout layout(c.screen, c.uiScale, c.density, c.safe);
  Vec2 at = layout.Anchored(c.anchor, c.offset);
  EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
  EXPECT_NEAR(layout.DpScale(), c.dpScale, 1e-5f);
  EXPECT_NEAR(layout.SizeScale(), c.dpScale * c.uiScale, 1e-5f);
  Vec2 p = layout.DrawToPointer(at);
  EXPECT_EQ(layout.PointerToDraw(p), at);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UiLayoutTest,
    ::testing::Values(LayoutCase{"reference", {1280, 720}, 1, 1, {}, {-1, 1}, {80, -40}, {80, 40}, 1},
                      LayoutCase{"centre", {1280, 720}, 1, 1, {}, {0, 0}, {-560, 320}, {80, 40}, 1},
                      LayoutCase{"doubled", {2560, 1440}, 1, 1, {}, {-1, 1}, {80, -40}, {160, 80}, 2},
                      LayoutCase{"zoomedUi", {1280, 720}, 1.5f, 1, {}, {1, -1}, {-80, 40}, {1160, 660}, 1},
                      // A phone held upright keeps its counters in the top corner,
                      // not in the middle of the screen.
                      LayoutCase{"portrait", {720, 1280}, 1, 1, {}, {-1, 1}, {80, -40}, {80, 40}, 1},
                      LayoutCase{"tallPhone", {1080, 2400}, 1, 1, {}, {1, 1}, {-40, -40}, {1020, 60}, 1.5f},
                      // A dense display: 420 dpi is 2.625 pixels per dp.
                      LayoutCase{"dense", {1080, 2400}, 1, 2.625f, {}, {0, 1}, {0, -20}, {540, 52.5f}, 2.625f},
                      // A notch takes the top 90 pixels, a rounded corner 30 on the left.
                      LayoutCase{"notch", {720, 1280}, 1, 1, {90, 0, 0, 30}, {-1, 1}, {80, -40}, {110, 130}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UiLayoutDensityTest, DensityComesFromThePixelRatioOrTheDpi) {
  struct Case {
    Vec2 window, drawable;
    float dpi, expected;
  } cases[] = {
      {{1280, 720}, {1280, 720}, 96, 1},       // a desktop monitor
      {{1280, 720}, {2560, 1440}, 0, 2},       // a high-density window
      {{412, 915}, {1080, 2400}, 420, 2.625f}, // a phone: the larger of the two
      {{0, 0}, {0, 0}, 0, 1},                  // nothing known
      {{800, 600}, {800, 600}, std::nanf(""), 1},
  };
  for (const Case& c : cases) EXPECT_NEAR(UiLayout::DensityOf(c.window, c.drawable, c.dpi), c.expected, 1e-5f);
}

TEST(UiLayoutFitTest, BlocksShrinkToFitAndStayInsideTheSafeArea) {
  UiLayout portrait({720, 1280}, 1, 1, {60, 0, 0, 0});
  // Fits already: no shrinking; too wide: shrinks to the width less margins.
  EXPECT_FLOAT_EQ(portrait.FitScale({400, 500}, 10), 1);
  EXPECT_NEAR(portrait.FitScale({1400, 500}, 10), 700.f / 1400.f, 1e-5f);
  // Pushed back from the right edge and from under the notch.
  UiRect r = portrait.KeepInside({{600, 20}, {200, 100}}, 10);
  EXPECT_FLOAT_EQ(r.min.x, 510);
  EXPECT_FLOAT_EQ(r.min.y, 70);
  EXPECT_FLOAT_EQ(r.size.x, 200);
  // Wider than the area: centred rather than pinned to one side.
  EXPECT_FLOAT_EQ(portrait.KeepInside({{0, 300}, {800, 100}}, 10).min.x, -40);
  // Insets that would leave nothing still leave half the screen.
  UiLayout silly({720, 1280}, 1, 1, {2000, 0, 2000, 0});
  EXPECT_FLOAT_EQ(silly.SafeArea().size.y, 640);
}

}  // namespace
}  // namespace hg
