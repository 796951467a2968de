// Collision layers and masks: volumes meet only when each sees the other's
// layer, so a crowd of detectors of one kind makes no pairs among itself, and
// queries can be limited to some layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestScene.h"

namespace hg::test {
namespace {

using Strings = std::vector<std::string>;

class CollisionLayerTest : public PhysicsTestScene {
 protected:
  // A sphere on `layer` seeing `mask`, overlapping every other one at the origin.
  Collider& Volume(std::string name, bool trigger, std::string layer, Strings mask) {
    SceneObject& o = Object(std::move(name), {0, 0, 0});
    Collider& c = trigger ? o.AddComponent<TriggerVolume>() : o.AddComponent<Collider>();
    c.Shape = ColliderShape::Sphere;
    c.Radius = 1;
    c.Layer = std::move(layer);
    c.Mask = std::move(mask);
    o.AddComponent<EntryProbe>();
    scene.Awaken(o);
    return c;
  }
  static Strings Heard(Collider& c) { return c.Object().GetComponent<EntryProbe>()->entries; }
};

TEST_F(CollisionLayerTest, VolumesMeetOnlyWhenEachSeesTheOthersLayer) {
  Collider& guard1 = Volume("Guard1", true, "Guard", {"Raider"});
  Collider& guard2 = Volume("Guard2", true, "Guard", {"Raider"});
  Collider& raider1 = Volume("Raider1", true, "Raider", {"Guard"});
  Collider& raider2 = Volume("Raider2", true, "Raider", {"Guard"});
  Collider& wall = Volume("Wall", false, "Default", {});
  Collider& plain = Volume("Plain", true, "Default", {});
  PhysicsSteps(2);
  EXPECT_EQ(Heard(guard1), (Strings{"Raider1", "Raider2"}));
  EXPECT_EQ(Heard(guard2), (Strings{"Raider1", "Raider2"}));
  EXPECT_EQ(Heard(raider1), (Strings{"Guard1", "Guard2"}));
  EXPECT_EQ(Heard(raider2), (Strings{"Guard1", "Guard2"}));
  // Volumes left on the default layer with no mask meet as they always did,
  // but not the detectors that look for something else.
  EXPECT_EQ(Heard(wall), (Strings{"Plain"}));
  EXPECT_EQ(Heard(plain), (Strings{"Wall"}));
}

TEST_F(CollisionLayerTest, QueriesCanBeLimitedToLayers) {
  Volume("Guard", true, "Guard", {"Raider"});
  Volume("Raider", true, "Raider", {"Guard"});
  Volume("Wall", false, "Default", {});
  LayerMask raiders = CollisionLayers::Bit("Raider");
  EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 2)), (Strings{"Guard", "Raider", "Wall"}));
  EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 2, TriggerHits::Include, raiders)), (Strings{"Raider"}));
  EXPECT_EQ(Names(World().OverlapSphere({0, 0, 0}, 2, TriggerHits::Include,
                                        CollisionLayers::Mask({"Guard", std::string(CollisionLayers::kDefault)}))),
            (Strings{"Guard", "Wall"}));
  auto hit = World().Raycast({0, 0, -10}, {0, 0, 1}, TriggerHits::Include, raiders);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->Name(), "Raider");
  EXPECT_FALSE(World().Raycast({0, 0, -10}, {0, 0, 1}, TriggerHits::Ignore, raiders));
}

}  // namespace
}  // namespace hg::test
