// Collision layers and masks: volumes meet only when each sees the other's
// layer, so a crowd of detectors of one kind makes no pairs among itself, and
// queries can be limited to some layers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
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


// Crowds of several kinds walking through each other, some jumping away and
// back, some switched off for a while, one kind arriving late: every object
// hears exactly the entries an exact sphere test of every pair predicts, step
// by step, in creation order.
TEST_F(CollisionLayerTest, WalkingCrowdsHearExactlyTheEntriesOfTheKindsTheyMeet) {
  struct Kind {
    const char* layer;
    Strings mask;
    bool trigger;
  };
  const Kind kinds[] = {
      {"Guard", {"Raider"}, true},                 // never meets its own kind
      {"Raider", {"Guard", "Raider"}, true},       // meets its own kind too
      {"Default", {}, false},                      // solid: meets the triggers that see it
      {"Default", {}, true},                       // sees every layer
      {"Raider", {"Guard"}, true},                 // arrives late, a kind of its own
  };
  auto meets = [&](int a, int b) {
    const Kind& x = kinds[a];
    const Kind& y = kinds[b];
    auto sees = [](const Kind& k, const char* layer) {
      if (k.mask.empty()) return true;
      for (const std::string& m : k.mask) {
        if (m == layer) return true;
      }
      return false;
    };
    return (x.trigger || y.trigger) && sees(x, y.layer) && sees(y, x.layer);
  };
  struct Walker {
    Collider* volume = nullptr;
    int kind = 0;
    float radius = 0;
    Vec3 home{};
    float speed = 0;
    bool jumps = false;  // away and back every 25 steps
  };
  std::vector<Walker> walkers;
  auto position = [](const Walker& w, int step) {
    float a = w.speed * static_cast<float>(step) + w.home.x;
    Vec3 p = w.home + Vec3{std::cos(a), 0, std::sin(a)} * 4.f;
    return w.jumps && step % 25 < 3 ? p + Vec3{100, 0, 0} : p;
  };
  constexpr int kSteps = 120;
  auto add = [&](int kind, int i) {
    Walker w;
    w.kind = kind;
    w.radius = 0.4f + 0.1f * static_cast<float>((i * 7) % 9);
    w.home = {static_cast<float>((i * 37) % 17) - 8.f, 0, static_cast<float>((i * 53) % 13) - 6.f};
    w.speed = 0.03f + 0.01f * static_cast<float>(i % 5);
    w.jumps = i % 7 == 0;
    SceneObject& o = Object(std::string(kinds[kind].layer) + std::to_string(i), position(w, 0));
    Collider& c = kinds[kind].trigger ? o.AddComponent<TriggerVolume>() : o.AddComponent<Collider>();
    c.Shape = ColliderShape::Sphere;
    c.Radius = w.radius;
    c.Layer = kinds[kind].layer;
    c.Mask = kinds[kind].mask;
    o.AddComponent<EntryProbe>();
    scene.Awaken(o);
    w.volume = &c;
    walkers.push_back(w);
  };
  for (int i = 0; i < 48; ++i) add(i % 4, i);

  std::vector<Strings> expected(walkers.size());
  std::vector<std::vector<bool>> touching;
  auto off = [](size_t i, int step) { return i % 5 == 1 && step >= 30 && step < 36; };
  for (int step = 0; step < kSteps; ++step) {
    if (step == 50) {
      for (int i = 48; i < 60; ++i) add(4, i);
      expected.resize(walkers.size());
    }
    for (size_t i = 0; i < walkers.size(); ++i) {
      walkers[i].volume->Object().Node().SetPosition(position(walkers[i], step));
      walkers[i].volume->SetEnabled(!off(i, step));
    }
    PhysicsSteps(1);
    std::vector<std::vector<bool>> now(walkers.size(), std::vector<bool>(walkers.size()));
    for (size_t i = 0; i < walkers.size(); ++i) {
      for (size_t j = i + 1; j < walkers.size(); ++j) {
        const Walker& a = walkers[i];
        const Walker& b = walkers[j];
        if (off(i, step) || off(j, step) || !meets(a.kind, b.kind)) continue;
        float gap = Vec3::Distance(position(a, step), position(b, step)) - (a.radius + b.radius);
        now[i][j] = gap <= VolumeShape::kTouchSlop;
        bool before = i < touching.size() && j < touching[i].size() && touching[i][j];
        if (now[i][j] && !before) {
          expected[i].push_back(b.volume->Object().Name());
          expected[j].push_back(a.volume->Object().Name());
        }
      }
    }
    touching = std::move(now);
  }
  size_t entries = 0;
  for (size_t i = 0; i < walkers.size(); ++i) {
    SCOPED_TRACE(walkers[i].volume->Object().Name());
    EXPECT_EQ(Heard(*walkers[i].volume), expected[i]);
    entries += expected[i].size();
  }
  // The crowd really met, kinds arriving late included.
  EXPECT_GT(entries, 200u);
  EXPECT_FALSE(expected.back().empty());
}

}  // namespace
}  // namespace hg::test
