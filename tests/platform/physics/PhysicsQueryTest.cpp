// Rays and sphere overlaps over the scene's volumes.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace hg::test {
namespace {

using Strings = std::vector<std::string>;

// Ray and overlap queries run against small hand-built scenes, and their results are compared with
// distances worked out from where the shapes stand. The ray test builds a fresh scene for each row
// of its table, so no volume carries over; the overlap test uses the fixture's scene and moves one
// volume partway through. Apart from the single step after that move, nothing is stepped, so
// awakening, enabling and deactivating must count for the next query at once.
class PhysicsQueryTest : public PhysicsTestScene {};

TEST_F(PhysicsQueryTest, RayPicksTheNearestEnabledVolumeOnItsLine) {
  struct Case {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    bool nearIsTrigger;
    bool nearEnabled;
    TriggerHits triggers;
    const char* expected;  // nullptr: no hit
    float distance;
    Vec3 normal;
  };
  // The near box spans z = 4.5 to 5.5 and the far ball 9 to 11. From the origin that gives 4.5, or
  // 9 when the box is left out; from z = 30 the ray meets the ball's other side at 11, hence 19.
  const Case cases[] = {
      {"nearest of two", {0, 0, 0}, {0, 0, 1}, false, true, TriggerHits::Include, "Near", 4.5f, {0, 0, -1}},
      {"unnormalised direction", {0, 0, 0}, {0, 0, 7}, false, true, TriggerHits::Include, "Near", 4.5f, {0, 0, -1}},
      {"from the other side", {0, 0, 30}, {0, 0, -1}, false, true, TriggerHits::Include, "Far", 19.f, {0, 0, 1}},
      {"disabled near volume", {0, 0, 0}, {0, 0, 1}, false, false, TriggerHits::Include, "Far", 9.f, {0, 0, -1}},
      {"trigger included", {0, 0, 0}, {0, 0, 1}, true, true, TriggerHits::Include, "Near", 4.5f, {0, 0, -1}},
      {"trigger ignored", {0, 0, 0}, {0, 0, 1}, true, true, TriggerHits::Ignore, "Far", 9.f, {0, 0, -1}},
      {"off the line", {0, 0, 0}, {1, 0, 0}, false, true, TriggerHits::Include, nullptr, 0, {}},
      {"however far", {0, 0, -5000}, {0, 0, 1}, false, true, TriggerHits::Include, "Near", 5004.5f, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene local;
    SceneObject& far = local.CreateObject("Far");  // created first: order must not matter
    far.Node().SetPosition({0, 0, 10});
    auto& farBall = far.AddComponent<Collider>();
    farBall.Shape = ColliderShape::Sphere;
    farBall.Radius = 1;
    local.Awaken(far);
    SceneObject& near = local.CreateObject("Near");
    near.Node().SetPosition({0, 0, 5});
    Collider& nearBox = c.nearIsTrigger ? near.AddComponent<TriggerVolume>() : near.AddComponent<Collider>();
    local.Awaken(near);
    nearBox.SetEnabled(c.nearEnabled);

    auto hit = PhysicsSystem::Of(local).Raycast(c.origin, c.direction, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(hit.has_value());
      continue;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->Name(), c.expected);
    EXPECT_EQ(&hit->collider->Object(), hit->object);
    EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
    // The distance is in world units, not in multiples of the given direction: {0, 0, 7} still
    // yields 4.5, so the direction is normalised before scaling.
    Vec3 expectedPoint = c.origin + c.direction.Normalized() * c.distance;
    EXPECT_NEAR(Vec3::Distance(hit->point, expectedPoint), 0, 2e-3f);
    EXPECT_NEAR(hit->normal.Dot(c.normal), 1, 1e-3f);
  }
}

TEST_F(PhysicsQueryTest, SphereOverlapFindsTheVolumesInsideInCreationOrder) {
  Box("Room", {0, 0, 0}, {50, 50, 50});  // holds the whole sphere
  Box("Outside", {3, 0, 0});              // 0.5 beyond the sphere's surface
  Box("Edge", {2.3f, 0, 0});              // reaches 0.2 into it
  Sphere("Far", {0, 0, 10}, 1);
  Collider& inside = Box("Inside", {1, 0, 0});
  // This box and "Hidden" both lie within reach of the sphere, so only being off keeps them out:
  // here by the volume's own switch, there by the object's.
  Box("Switched off", {0, -1, 0}).SetEnabled(false);
  Sphere("Trigger", {0, 0, 1}, 0.25f, /*trigger=*/true);
  Box("Hidden", {0, 1, 0}).Object().SetActive(false);

  // Creation order is not distance order: "Edge" starts 1.8 from the centre and "Inside" 0.5, yet
  // "Edge" comes first.
  EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 2)), (Strings{"Room", "Edge", "Inside", "Trigger"}));
  EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 2, TriggerHits::Ignore)), (Strings{"Room", "Edge", "Inside"}));
  // A point query finds what contains the point.
  EXPECT_EQ(Names(World().OverlapSphere({1, 0, 0}, 0)), (Strings{"Room", "Inside"}));

  // A volume without a body follows its node at the next physics step.
  inside.Node().SetPosition({0, 0, -20});
  PhysicsSteps(1);
  EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 2)), (Strings{"Room", "Edge", "Trigger"}));
  EXPECT_EQ(Names(World().OverlapSphere({0, 0, -20}, 0.1f)), (Strings{"Room", "Inside"}));
}

}  // namespace
}  // namespace hg::test
