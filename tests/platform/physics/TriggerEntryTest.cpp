// Trigger entries: once per entry, to both objects, never from volumes that
// are switched off, in creation order.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"

namespace hg::test {
namespace {

using Strings = std::vector<std::string>;

class TriggerEntryTest : public PhysicsTestScene {};

TEST_F(TriggerEntryTest, ReportedOncePerEntryToBothObjectsNotWhileContactLasts) {
  Collider& gate = Box("Gate", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, /*trigger=*/true);
  Collider& walker = Box("Walker", {5, 0, 0});
  EntryProbe& gateHeard = Probe(gate);
  EntryProbe& walkerHeard = Probe(walker);
  PhysicsSteps(3);
  EXPECT_TRUE(gateHeard.entries.empty());

  walker.Node().SetPosition({0.6f, 0, 0});
  PhysicsSteps(1);
  EXPECT_EQ(gateHeard.entries, Strings{"Walker"});
  EXPECT_EQ(walkerHeard.entries, Strings{"Gate"});

  // Staying inside, and moving about inside, is not a new entry.
  for (int i = 0; i < 20; ++i) {
    walker.Node().SetPosition({0.6f - 0.05f * i, 0, 0});
    PhysicsSteps(1);
  }
  EXPECT_EQ(gateHeard.entries.size(), 1u);

  walker.Node().SetPosition({5, 0, 0});
  PhysicsSteps(1);
  walker.Node().SetPosition({0, 0.9f, 0});
  Frames(30);
  EXPECT_EQ(gateHeard.entries, (Strings{"Walker", "Walker"}));
  EXPECT_EQ(walkerHeard.entries, (Strings{"Gate", "Gate"}));
}

TEST_F(TriggerEntryTest, DetectorSweptPastAWalkerAtAnySpeedIsToldOfEveryEntry) {
  // A warrior's wide detector sweeps past an enemy-sized capsule and back,
  // in steps of several sizes: a contact left at speed is over (the next
  // touch is a new entry) even while the world still keeps the two as a
  // pair, and a contact made is never missed.
  constexpr float kReach = 5.f + 0.45f;  // detector radius + capsule radius, across the capsule's axis
  // Along the x axis, and along a diagonal, where the detector's box
  // reaches the walker long before its sphere does.
  struct Case {
    float speed;  // metres per physics step
    float start;  // where the detector's centre starts, along `along`
    Vec3 along;
  };
  const Vec3 x{1, 0, 0};
  const Vec3 diagonal = Vec3{-1, 0, 1}.Normalized();
  const Case cases[] = {{0.07f, -8.f, x},   {0.3f, -8.f, x}, {0.3f, -8.21f, x},     {0.65f, -8.f, x},
                        {0.65f, -8.21f, x}, {1.4f, -8.f, x}, {1.4f, -8.13f, x},     {0.07f, -8.f, diagonal},
                        {0.3f, -8.21f, diagonal},            {1.4f, -8.13f, diagonal}};
  for (const auto [speed, start, along] : cases) {
    {
      SCOPED_TRACE("step " + std::to_string(speed) + " m from " + std::to_string(start) + " along (" +
                   std::to_string(along.x) + ", " + std::to_string(along.z) + ")");
      Scene local;
      SceneObject& walker = local.CreateObject("Walker");
      auto& capsule = walker.AddComponent<TriggerVolume>();
      capsule.Shape = ColliderShape::Capsule;
      capsule.Radius = 0.45f;
      capsule.Height = 1.8f;
      capsule.Center = {0, 0.9f, 0};
      auto& walkerHeard = walker.AddComponent<EntryProbe>();
      local.Awaken(walker);
      SceneObject& warrior = local.CreateObject("Warrior");
      warrior.Node().SetPosition(along * start + Vec3{0, 1, 0});
      auto& detector = warrior.AddComponent<TriggerVolume>();
      detector.Shape = ColliderShape::Sphere;
      detector.Radius = 5;
      auto& warriorHeard = warrior.AddComponent<EntryProbe>();
      local.Awaken(warrior);

      // In and out on one side, three times over: three entries whatever the
      // speed. (Not through and out the far side: a contact point made on
      // entry and carried along its own normal would last the whole way.)
      std::vector<float> path;
      float x = start;
      const auto sweep = [&](float to, float step) {
        while ((step > 0 && x < to) || (step < 0 && x > to)) path.push_back(x += step);
      };
      for (int pass = 0; pass < 3; ++pass) {
        sweep(-kReach + 0.3f, speed);
        sweep(-kReach - 0.05f, -speed);
      }
      size_t expected = 0;
      bool touching = false;
      for (float at : path) {
        const float gap = std::abs(at) - kReach;
        ASSERT_GT(std::abs(gap), 0.015f) << "the path must stay clear of the exact contact";
        if (gap < 0 && !touching) ++expected;
        touching = gap < 0;
        warrior.Node().SetPosition(along * at + Vec3{0, 1, 0});
        local.Step(0.02f);
        ASSERT_EQ(warriorHeard.entries.size(), expected) << "at x = " << at;
      }
      EXPECT_EQ(expected, 3u);
      EXPECT_EQ(walkerHeard.entries.size(), expected);
    }
  }
}

TEST_F(TriggerEntryTest, VolumeThatStoodStillIsFoundAndHeardWhereverItsPlacementTakesIt) {
  // Most of a village stands still for long stretches; whatever then moves a
  // volume (its node, a parent's, its scale, its turn) counts from the next
  // query on, and standing still again in the new place is not a new entry.
  struct Case {
    const char* name;
    Vec3 start;      // the volume's object (or its parent) before
    Vec3 halfExtents;
    std::function<void(SceneObject& volume, SceneObject& parent)> move;
  };
  const Vec3 small{0.25f, 0.25f, 0.25f};
  const Case cases[] = {
      {"its own node moves", {4, 0, 0}, small, [](SceneObject& v, SceneObject&) { v.Node().SetPosition({0.6f, 0, 0}); }},
      {"its parent moves", {4, 0, 0}, small, [](SceneObject&, SceneObject& p) { p.Node().SetPosition({0.6f, 0, 0}); }},
      {"it grows", {1.2f, 0, 0}, small, [](SceneObject& v, SceneObject&) { v.Node().SetLocalScale({3, 3, 3}); }},
      {"it turns", {2, 0, 0}, {0.25f, 0.25f, 3},
       [](SceneObject& v, SceneObject&) { v.Node().SetRotation(Quat::AngleAxis(90, {0, 1, 0})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene local;
    SceneObject& gate = local.CreateObject("Gate");
    gate.AddComponent<TriggerVolume>();
    auto& gateHeard = gate.AddComponent<EntryProbe>();
    local.Awaken(gate);
    SceneObject& parent = local.CreateObject("Parent");
    parent.Node().SetPosition(c.start);
    local.Awaken(parent);
    SceneObject& mover = local.CreateObject("Mover");
    mover.Node().SetParent(&parent, /*keepWorld=*/false);
    mover.AddComponent<Collider>().HalfExtents = c.halfExtents;
    local.Awaken(mover);
    PhysicsSystem& world = PhysicsSystem::Of(local);
    for (int i = 0; i < 30; ++i) local.Step(0.02f);
    ASSERT_TRUE(gateHeard.entries.empty());
    ASSERT_EQ(Names(world.OverlapSphere({0, 0, 0}, 0.5f)), Strings{"Gate"});

    c.move(mover, parent);
    world.SyncTransforms();
    EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 0.5f)), (Strings{"Gate", "Mover"}));
    for (int i = 0; i < 30; ++i) local.Step(0.02f);
    EXPECT_EQ(gateHeard.entries, Strings{"Mover"});

    // Away for a step and back: the bounds kept while it stood still follow.
    parent.Node().SetPosition(parent.Node().Position() + Vec3{0, 10, 0});
    local.Step(0.02f);
    EXPECT_EQ(Names(world.OverlapSphere({0, 0, 0}, 0.5f)), Strings{"Gate"});
    parent.Node().SetPosition(parent.Node().Position() - Vec3{0, 10, 0});
    local.Step(0.02f);
    EXPECT_EQ(gateHeard.entries, (Strings{"Mover", "Mover"}));
  }
}

TEST_F(TriggerEntryTest, SwitchedOffVolumeTouchesNothingAndCountsAnewWhenBack) {
  Collider& gate = Box("Gate", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, /*trigger=*/true);
  Collider& walker = Box("Walker", {0.5f, 0, 0});
  EntryProbe& heard = Probe(walker);
  PhysicsSteps(1);
  ASSERT_EQ(heard.entries.size(), 1u);

  gate.SetEnabled(false);
  walker.Node().SetPosition({5, 0, 0});
  PhysicsSteps(2);
  walker.Node().SetPosition({0.5f, 0, 0});
  PhysicsSteps(2);
  EXPECT_EQ(heard.entries.size(), 1u) << "a disabled volume reported an entry";
  EXPECT_FALSE(gate.InWorld());

  gate.SetEnabled(true);
  PhysicsSteps(2);
  EXPECT_EQ(heard.entries.size(), 2u) << "enabling while touching is a new entry";

  // Off and on again between two steps still ends the contact.
  gate.SetEnabled(false);
  gate.SetEnabled(true);
  PhysicsSteps(2);
  EXPECT_EQ(heard.entries.size(), 3u);

  // A deactivated object's volume leaves the world; back again, it enters anew.
  gate.Object().SetActive(false);
  PhysicsSteps(2);
  EXPECT_EQ(heard.entries.size(), 3u);
  EXPECT_EQ(World().VolumeCount(), 1u);
  gate.Object().SetActive(true);
  PhysicsSteps(2);
  EXPECT_EQ(heard.entries.size(), 4u);

  // A destroyed one is gone for good.
  scene.Destroy(gate.Object());
  PhysicsSteps(2);
  EXPECT_EQ(World().VolumeCount(), 1u);
  EXPECT_EQ(heard.entries.size(), 4u);
}

TEST_F(TriggerEntryTest, OnlyPairsWithATriggerOnTwoObjectsReport) {
  struct Case {
    const char* name;
    bool firstTrigger;
    bool secondTrigger;
    bool sameObject;
    size_t expected;
  };
  const Case cases[] = {
      {"trigger meets solid", true, false, false, 1},
      {"trigger meets trigger", true, true, false, 1},
      {"solid meets solid", false, false, false, 0},
      {"trigger and solid on one object", true, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene local;
    SceneObject& a = local.CreateObject("A");
    if (c.firstTrigger) {
      a.AddComponent<TriggerVolume>();
    } else {
      a.AddComponent<Collider>();
    }
    SceneObject& b = c.sameObject ? a : local.CreateObject("B");
    Collider& second = c.secondTrigger ? b.AddComponent<TriggerVolume>() : b.AddComponent<Collider>();
    second.Center = {0.3f, 0, 0};
    auto& heardA = a.AddComponent<EntryProbe>();
    auto& heardB = b.GetComponent<EntryProbe>() ? *b.GetComponent<EntryProbe>() : b.AddComponent<EntryProbe>();
    local.Awaken(a);
    if (!c.sameObject) local.Awaken(b);
    for (int i = 0; i < 5; ++i) local.Step(0.02f);
    EXPECT_EQ(heardA.entries.size(), c.expected);
    if (!c.sameObject) {
      EXPECT_EQ(heardB.entries.size(), c.expected);
    }
  }
}

TEST_F(TriggerEntryTest, EntriesOfOneStepComeInCreationOrderAndSkipVolumesSwitchedOffMeanwhile) {
  // Created in this order, placed in another, all entered in the same step.
  EntryProbe& middle = Probe(Box("Middle", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true));
  EntryProbe& left = Probe(Box("Left", {-1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true));
  EntryProbe& right = Probe(Box("Right", {1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, true));
  Collider& ball = Sphere("Ball", {0, 5, 0}, 1.0f);
  EntryProbe& heard = Probe(ball);
  PhysicsSteps(1);
  ball.Node().SetPosition({0, 0, 0});
  PhysicsSteps(1);
  EXPECT_EQ(heard.entries, (Strings{"Middle", "Left", "Right"}));

  // A shot that switches itself off at its first contact hears no more, and
  // the others do not hear it either: one blast per shot, not one per contact.
  Collider& shot = Sphere("Shot", {0, 5, 0}, 1.0f);
  EntryProbe& shotHeard = Probe(shot);
  shotHeard.onEntry = [&](Collider&) { shot.SetEnabled(false); };
  PhysicsSteps(1);
  shot.Node().SetPosition({0, 0, 0});
  PhysicsSteps(1);
  EXPECT_EQ(shotHeard.entries, Strings{"Middle"});
  EXPECT_EQ(middle.entries, (Strings{"Ball", "Shot"}));
  EXPECT_EQ(left.entries, Strings{"Ball"});
  EXPECT_EQ(right.entries, Strings{"Ball"});
}

}  // namespace
}  // namespace hg::test
