/*
 * Checks ViewProjection both ways, from world to screen and from screen to ray, under several
 * camera poses. The parameterised tests build their projection through Make, place points along
 * the pose's own rotated axes and compare the result with values worked out from plain
 * trigonometry. Running the same checks on a turned, a rolled and a portrait camera shows mistakes
 * in axis order, sign or aspect that the identity pose could hide.
 */
#include "platform/view/ViewProjection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace hg {
namespace {

struct Pose {
  const char* name;
  Vec3 position;
  Quat rotation;
  Vec2 viewport;
};

const Pose kPoses[] = {
    {"identity", {0, 0, 0}, Quat::Identity(), {1280, 720}},
    {"village overview", {3, 12, -8}, Quat::Euler(50, 30, 0), {1280, 720}},
    {"rolled portrait", {-4, 2, 6}, Quat::Euler(-10, 200, 15), {720, 1280}},
};

// The tests below repeat the near distance 0.3 and rely on the far distance 1000 (depths 0.1 and
// 1001 must fall outside), so a change here has to be carried into them.
ViewProjection Make(const Pose& p, float fov = 60) {
  return ViewProjection(p.position, p.rotation, fov, 0.3f, 1000, p.viewport);
}

void ExpectNear(Vec3 a, Vec3 b, float tol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class ViewProjectionTest : public ::testing::TestWithParam<Pose> {};

TEST_P(ViewProjectionTest, PointStraightAheadLandsAtViewportCentre) {
  const Pose& p = GetParam();
  Vec3 ahead = p.position + p.rotation * Vec3::Forward() * 7.5f;
  ExpectNear(Make(p).WorldToScreen(ahead), {p.viewport.x / 2, p.viewport.y / 2, 7.5f}, 1e-3f);
  EXPECT_TRUE(Make(p).IsOnScreen(ahead));
}

TEST_P(ViewProjectionTest, RayThroughCentreGoesAlongForwardFromNearPlane) {
  const Pose& p = GetParam();
  Vec3 forward = p.rotation * Vec3::Forward();
  Ray r = Make(p).ScreenToRay({p.viewport.x / 2, p.viewport.y / 2});
  ExpectNear(r.direction, forward, 1e-5f);
  ExpectNear(r.origin, p.position + forward * 0.3f, 1e-5f);
}

TEST_P(ViewProjectionTest, RayThroughScreenPointProjectsBackOntoIt) {
  const Pose& p = GetParam();
  ViewProjection proj = Make(p);
  const Vec2 screens[] = {{0, 0}, {p.viewport.x, p.viewport.y}, {100, p.viewport.y - 40}, {p.viewport.x - 1, 10}};
  for (Vec2 s : screens) {
    Ray r = proj.ScreenToRay(s);
    EXPECT_NEAR(r.direction.Length(), 1, 1e-5f);
    // The origin lies on the near plane.
    EXPECT_NEAR(proj.WorldToScreen(r.origin).z, 0.3f, 1e-4f);
    // Starting on the near plane and going 25 units outwards, the point must be deeper than 0.3
    // but still land on the pixel the ray was made from.
    Vec3 back = proj.WorldToScreen(r.GetPoint(25));
    EXPECT_NEAR(back.x, s.x, 0.01f) << s.x << "," << s.y;
    EXPECT_NEAR(back.y, s.y, 0.01f) << s.x << "," << s.y;
    EXPECT_GT(back.z, 0.3f);
  }
}

TEST_P(ViewProjectionTest, FieldOfViewIsVerticalAndScreenYIsUp) {
  const Pose& p = GetParam();
  Vec3 f = p.rotation * Vec3::Forward(), u = p.rotation * Vec3::Up(), rt = p.rotation * Vec3::Right();
  // The half angle of 60 degrees is 30, whose tangent is about 0.577, so at depth 2 the top edge
  // lies about 1.155 above the axis.
  float tanHalf = std::tan(30 * std::numbers::pi_v<float> / 180);
  float aspect = p.viewport.x / p.viewport.y;
  ViewProjection proj = Make(p, 60);
  // At depth 2: the top edge of a 60 degree view is 2 tan 30 above the axis,
  // the right edge that times the aspect ratio to the right.
  ExpectNear(proj.WorldToScreen(p.position + f * 2 + u * (2 * tanHalf)), {p.viewport.x / 2, p.viewport.y, 2}, 0.02f);
  ExpectNear(proj.WorldToScreen(p.position + f * 2 + rt * (2 * tanHalf * aspect)), {p.viewport.x, p.viewport.y / 2, 2},
             0.02f);
  ExpectNear(proj.WorldToScreen(p.position + f * 2 - u * (2 * tanHalf) - rt * (2 * tanHalf * aspect)), {0, 0, 2},
             0.02f);
}

TEST_P(ViewProjectionTest, PointsOutsideTheViewAreNotOnScreen) {
  const Pose& p = GetParam();
  Vec3 f = p.rotation * Vec3::Forward(), u = p.rotation * Vec3::Up();
  ViewProjection proj = Make(p);
  Vec3 behind = proj.WorldToScreen(p.position - f * 5);
  // The sign of z is what tells a point behind the camera from one in front, since x and y stay
  // finite for both.
  EXPECT_LT(behind.z, 0);
  EXPECT_TRUE(std::isfinite(behind.x) && std::isfinite(behind.y));
  EXPECT_FALSE(proj.IsOnScreen(p.position - f * 5));
  EXPECT_FALSE(proj.IsOnScreen(p.position + f * 0.1f));    // nearer than the near plane
  EXPECT_FALSE(proj.IsOnScreen(p.position + f * 1001));    // beyond the far plane
  // At depth 2 the view reaches only about 1.155 upwards, so 3 is well outside.
  EXPECT_FALSE(proj.IsOnScreen(p.position + f * 2 + u * 3));  // above the top edge
  // A point on the camera's own plane stays finite.
  Vec3 side = proj.WorldToScreen(p.position + u);
  EXPECT_TRUE(std::isfinite(side.x) && std::isfinite(side.y));
}

INSTANTIATE_TEST_SUITE_P(Poses, ViewProjectionTest, ::testing::ValuesIn(kPoses),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may not contain spaces, so "village overview" becomes
                           // "village_overview".
                           for (char& c : n) if (c == ' ') c = '_';
                           return n;
                         });

}  // namespace
}  // namespace hg
