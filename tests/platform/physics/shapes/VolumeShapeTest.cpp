// The exact shape tests on their own: rays entering boxes, spheres and
// capsules, spheres reaching them, and shapes taking their object's scale.
#include <gtest/gtest.h>

#include <optional>

#include "platform/physics/shapes/VolumeShape.h"

namespace hg {
namespace {

// Shapes are tested with no scene around them: each is built by Scaled from its kind, sizes and an
// object scale, then asked for a ray's entry point or whether a sphere touches it. The three
// constants here sit at the origin at scale one and are shared, unchanged, by the ray and touch
// tables, whose expected values follow from their sizes. The last test builds its own shapes to
// check how scale alters the stored sizes and the surface a ray meets.
const VolumeShape kBox = VolumeShape::Scaled(ColliderShape::Box, {1, 2, 3}, 0, 0, {1, 1, 1});
const VolumeShape kBall = VolumeShape::Scaled(ColliderShape::Sphere, {}, 2, 0, {1, 1, 1});
// Radius 1, tips at y = ±3: a straight part from -2 to 2.
const VolumeShape kPill = VolumeShape::Scaled(ColliderShape::Capsule, {}, 1, 6, {1, 1, 1});

TEST(VolumeShapeTest, RayEntersAtTheFirstSurfaceItCrosses) {
  struct Case {
    const char* name;
    const VolumeShape& shape;
    Vec3 origin;
    Vec3 direction;  // unit length
    std::optional<float> distance;  // nothing: no hit
    Vec3 normal;
  };
  // For the ray that passes beside a corner: from {-4, 0, 1.5} it leaves the box's z range at z =
  // 3 while x is still -2.5, and reaches x = -1 only at z = 4.5. It crosses both ranges, but never
  // at the same time, so it must miss.
  const Vec3 diagonal = Vec3{1, 0, 1}.Normalized();
  // A ray starting inside a shape has no hit, not even where it leaves. The grazing sphere ray
  // passes 1 off the centre of a radius of 2, so it enters sqrt(4 - 1) before the middle. The
  // bottom cap ray runs 0.5 below the cap's centre at y = -2, so it enters at x = sqrt(1 - 0.25).
  const Case cases[] = {
      {"box, x face", kBox, {-5, 0, 0}, {1, 0, 0}, 4.f, {-1, 0, 0}},
      {"box, top face from above", kBox, {0.5f, 10, -1}, {0, -1, 0}, 8.f, {0, 1, 0}},
      {"box, far z face from behind", kBox, {0, 0, 10}, {0, 0, -1}, 7.f, {0, 0, 1}},
      {"box, parallel outside its slab", kBox, {-5, 2.5f, 0}, {1, 0, 0}, std::nullopt, {}},
      {"box, pointing away", kBox, {-5, 0, 0}, {-1, 0, 0}, std::nullopt, {}},
      {"box, starting inside", kBox, {0, 0, 0}, {1, 0, 0}, std::nullopt, {}},
      {"box, passing beside a corner", kBox, {-4, 0, 1.5f}, diagonal, std::nullopt, {}},
      {"sphere, head on", kBall, {0, 0, -10}, {0, 0, 1}, 8.f, {0, 0, -1}},
      {"sphere, grazing off centre", kBall, {-10, 1, 0}, {1, 0, 0}, 10.f - std::sqrt(3.f), {-std::sqrt(3.f) / 2, 0.5f, 0}},
      {"sphere, just missing", kBall, {-10, 2.01f, 0}, {1, 0, 0}, std::nullopt, {}},
      {"sphere, starting inside", kBall, {0, 1, 0}, {0, 1, 0}, std::nullopt, {}},
      {"sphere, behind the origin", kBall, {0, 0, 10}, {0, 0, 1}, std::nullopt, {}},
      {"sphere, from far away", kBall, {0, 0, -5000}, {0, 0, 1}, 4998.f, {0, 0, -1}},
      {"capsule, side of the straight part", kPill, {5, 1.5f, 0}, {-1, 0, 0}, 4.f, {1, 0, 0}},
      {"capsule, top cap along its axis", kPill, {0, 10, 0}, {0, -1, 0}, 7.f, {0, 1, 0}},
      {"capsule, bottom cap from the side", kPill, {5, -2.5f, 0}, {-1, 0, 0}, 5.f - std::sqrt(0.75f), {std::sqrt(0.75f), -0.5f, 0}},
      {"capsule, above its top tip", kPill, {5, 3.1f, 0}, {-1, 0, 0}, std::nullopt, {}},
      {"capsule, starting inside a cap", kPill, {0, 2.5f, 0}, {1, 0, 0}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto hit = c.shape.Raycast(c.origin, c.direction);
    // Ends the test on a mismatch, so past the next line both the hit and the expected distance
    // are known to hold values.
    ASSERT_EQ(hit.has_value(), c.distance.has_value());
    if (!hit) continue;
    // The tolerance grows with distance as float precision shrinks: 5e-4 at 4, but about 0.5 at
    // 4998.
    EXPECT_NEAR(hit->distance, *c.distance, 1e-4f * (1 + *c.distance));
    // Checked apart from the direction, because a tilted normal that is too long could also give a
    // dot product of 1.
    EXPECT_NEAR(hit->normal.Length(), 1, 1e-5f);
    EXPECT_NEAR(hit->normal.Dot(c.normal), 1, 1e-5f);
  }
}

TEST(VolumeShapeTest, SphereReachesTheShapeWithinTheTouchingSlop) {
  const float slop = VolumeShape::kTouchSlop;
  const Vec3 corner = Vec3{1, 1, 1}.Normalized();
  struct Case {
    const char* name;
    const VolumeShape& shape;
    Vec3 center;
    float radius;
    bool touches;
  };
  // Rows come in pairs on either side of the limit: against the x face at 1, a radius of 1 meets
  // the box at x = 2, and half a slop more still touches while two do not. Off a corner the
  // straight-line distance counts, not each axis alone. Beside the capsule's tip, {1.2, 3, 0} is
  // about 1.56 from the cap's centre at y = 2, more than the radii's 1.5.
  const Case cases[] = {
      {"box, overlapping a face", kBox, {1.5f, 0, 0}, 1, true},
      {"box, within the slop of a face", kBox, {2 + 0.5f * slop, 0, 0}, 1, true},
      {"box, just beyond the slop", kBox, {2 + 2 * slop, 0, 0}, 1, false},
      {"box, off an edge", kBox, {1.5f, 2.5f, 0}, 1, true},
      {"box, off a corner, within the slop", kBox, Vec3{1, 2, 3} + corner * (1 + 0.5f * slop), 1, true},
      {"box, off a corner, beyond the slop", kBox, Vec3{1, 2, 3} + corner * (1 + 2 * slop), 1, false},
      {"box, a point inside", kBox, {0.9f, -1.9f, 2.9f}, 0, true},
      {"sphere, surfaces meeting", kBall, {0, 3, 0}, 1, true},
      {"sphere, apart", kBall, {0, 3 + 2 * slop, 0}, 1, false},
      {"capsule, beside the straight part", kPill, {1.5f, 2, 0}, 0.5f, true},
      {"capsule, beside the straight part, apart", kPill, {1.5f + 2 * slop, 2, 0}, 0.5f, false},
      {"capsule, above a tip", kPill, {0, 3.5f, 0}, 0.5f, true},
      {"capsule, beside a tip where the cap has curved away", kPill, {1.2f, 3.f, 0}, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.shape.TouchesSphere(c.center, c.radius), c.touches);
  }
}

TEST(VolumeShapeTest, ShapesTakeTheSizeOfTheirObjectsScale) {
  struct Case {
    const char* name;
    VolumeShape shape;
    Vec3 half;  // box
    float radius;
    float halfSegment;
  };
  const float min = VolumeShape::kMinSize;
  // Mirroring leaves sizes positive, and a flattened box axis keeps kMinSize instead of zero. The
  // capsule scaled {2, 3, 1} takes the larger of x and z for its radius, 0.5 * 2 = 1, and y for
  // its height, 4 * 3 = 12, leaving a half segment of 6 - 1 = 5. In the last row 0.5 - 1 would be
  // negative, so the segment is held at 0 and the shape is a ball.
  const Case cases[] = {
      {"box, per axis, mirrored", VolumeShape::Scaled(ColliderShape::Box, {1, 2, 3}, 0, 0, {2, -1, 0.5f}), {2, 2, 1.5f}, 0, 0},
      {"box, flattened to nothing", VolumeShape::Scaled(ColliderShape::Box, {1, 1, 1}, 0, 0, {1, 0, 1}), {1, min, 1}, 0, 0},
      {"sphere, the largest axis", VolumeShape::Scaled(ColliderShape::Sphere, {}, 1, 0, {1, 3, -4}), {}, 4, 0},
      {"capsule, radius across, height along y", VolumeShape::Scaled(ColliderShape::Capsule, {}, 0.5f, 4, {2, 3, 1}), {}, 1, 5},
      {"capsule, too short for its caps", VolumeShape::Scaled(ColliderShape::Capsule, {}, 1, 1, {1, 1, 1}), {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the sizes that belong to the kind are compared; the others are filler in the table.
    if (c.shape.Kind() == ColliderShape::Box) {
      EXPECT_EQ(c.shape.HalfExtents(), c.half);
    } else {
      EXPECT_FLOAT_EQ(c.shape.Radius(), c.radius);
      EXPECT_FLOAT_EQ(c.shape.HalfSegment(), c.halfSegment);
    }
  }
  // A scaled shape is tested at its scaled size.
  VolumeShape stretched = VolumeShape::Scaled(ColliderShape::Box, {1, 1, 1}, 0, 0, {3, 1, 1});
  // The stretched face is at x = -3, so the ray travels 7; at the unscaled size it would be 9.
  auto hit = stretched.Raycast({-10, 0, 0}, {1, 0, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_FLOAT_EQ(hit->distance, 7);
}

}  // namespace
}  // namespace hg
