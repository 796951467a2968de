// Simulated bodies: the cannonball's launch, landing, and bad numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "PhysicsTestScene.h"
#include "platform/scene/Log.h"

namespace hg::test {
namespace {

class PhysicsBodyTest : public PhysicsTestScene {
 protected:
  /// A kinematic ball with a trigger sphere, as a tower's cannonball template has.
  PhysicsBody& Ball(Vec3 position, bool triggerOnly = true, float radius = 0.2f) {
    SceneObject& o = Object("Ball", position);
    auto& body = o.AddComponent<PhysicsBody>();
    body.SetKinematic(true);
    Collider& v = triggerOnly ? o.AddComponent<TriggerVolume>() : o.AddComponent<Collider>();
    v.Shape = ColliderShape::Sphere;
    v.Radius = radius;
    scene.Awaken(o);
    return body;
  }

  /// The towers' launch: a horizontal speed of 17.5 and the vertical speed
  /// that meets the target's height after the flight time, in floats.
  static void Launch(PhysicsBody& body, Vec3 muzzle, Vec3 target) {
    body.Node().SetPosition(muzzle);
    body.SetKinematic(false);
    body.SetLinearVelocity({});
    body.SetAngularVelocity({});
    Vec3 flat = target - muzzle;
    flat.y = 0;
    float d = flat.Length();
    float h = muzzle.y - target.y;
    Vec3 dir = flat.Normalized();
    float t = d / 17.5f;
    float vy = (t * (t * 9.8f) - 2 * h) / (2 * t);
    body.SetLinearVelocity({dir.x * 17.5f, vy, dir.z * 17.5f});
  }
};

struct LaunchCase {
  const char* name;
  Vec3 muzzle;
  Vec3 target;
};

class LaunchTest : public PhysicsBodyTest, public ::testing::WithParamInterface<LaunchCase> {};

TEST_P(LaunchTest, BallLandsOnItsTarget) {
  const LaunchCase& c = GetParam();
  Collider& target = Box("Target", c.target, {0.5f, 0.5f, 0.5f}, /*trigger=*/true);
  EntryProbe& hits = Probe(target);
  PhysicsBody& ball = Ball({0, 50, 0});
  Frames(1);

  Launch(ball, c.muzzle, c.target);
  if (c.target.y == c.muzzle.y) {
    EXPECT_NEAR(ball.LinearVelocity().y, 4.9f, 1e-5f);
  }
  Frames(60);  // one second: exactly the flight time
  Vec3 at = ball.Node().Position();
  EXPECT_NEAR(at.x, c.target.x, 0.01f);
  EXPECT_NEAR(at.z, c.target.z, 0.01f);
  // Stepped gravity lands a tenth below the exact arc after 50 steps.
  EXPECT_NEAR(at.y, c.target.y, 0.15f);
  EXPECT_EQ(hits.entries, std::vector<std::string>{"Ball"});
  EXPECT_FALSE(ball.IsKinematic());
}

INSTANTIATE_TEST_SUITE_P(Targets, LaunchTest,
                         ::testing::Values(LaunchCase{"SameHeight", {0, 5, 0}, {17.5f, 5, 0}},
                                           LaunchCase{"SameHeightOtherWay", {2, 5, 3}, {2, 5, -14.5f}},
                                           LaunchCase{"ThreeBelow", {0, 5, 0}, {0, 2, 17.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsBodyTest, SolidBallRestsOnTheFloorAndTriggerBallFallsThrough) {
  Box("Floor", {0, -0.5f, 0}, {20, 0.5f, 20});
  PhysicsBody& solid = Ball({-3, 2, 0}, /*triggerOnly=*/false, 0.5f);
  PhysicsBody& ghost = Ball({3, 2, 0}, /*triggerOnly=*/true, 0.5f);
  solid.SetKinematic(false);
  ghost.SetKinematic(false);
  Frames(180);
  EXPECT_NEAR(solid.Node().Position().y, 0.5f, 0.05f);
  EXPECT_NEAR(solid.LinearVelocity().y, 0, 0.05f);
  EXPECT_LT(ghost.Node().Position().y, -10);
}

TEST(PhysicsBodyFlight, BallInFlightChangesNoOtherEntriesAndWhatRidesItHearsItsOwn) {
  // Walkers go back and forth through a row of gates while, in one run, a
  // ball flies along the row with a rider (an object below it holding a
  // volume like the ball's). Whatever the simulation step does for the
  // ball, every other pair is heard exactly as without it, and the rider
  // hears what the ball hears, at the same steps.
  using Log = std::vector<std::string>;
  struct Heard {
    Log walkers, ball, rider;
  };
  const auto run = [](bool withBall) {
    Scene scene;
    Heard heard;
    int step = 0;
    const auto logTo = [&](SceneObject& o, Log& log) {
      o.AddComponent<EntryProbe>().onEntry = [&log, &step, &o](Collider& other) {
        log.push_back(std::to_string(step) + " " + o.Name() + " " + other.Object().Name());
      };
    };
    for (int i = 0; i < 5; ++i) {
      SceneObject& gate = scene.CreateObject("Gate" + std::to_string(i));
      gate.Node().SetPosition({-4.f + 2.f * static_cast<float>(i), 0, 0});
      gate.AddComponent<TriggerVolume>();
      scene.Awaken(gate);
    }
    std::vector<SceneObject*> walkers;
    for (int i = 0; i < 2; ++i) {
      SceneObject& w = scene.CreateObject("Walker" + std::to_string(i));
      w.AddComponent<Collider>().HalfExtents = {0.3f, 0.3f, 0.3f};
      logTo(w, heard.walkers);
      scene.Awaken(w);
      walkers.push_back(&w);
    }
    if (withBall) {
      SceneObject& ball = scene.CreateObject("Ball");
      ball.Node().SetPosition({-7, 0.6f, 0});
      auto& body = ball.AddComponent<PhysicsBody>();
      auto& volume = ball.AddComponent<TriggerVolume>();
      volume.Shape = ColliderShape::Sphere;
      volume.Radius = 0.2f;
      logTo(ball, heard.ball);
      scene.Awaken(ball);
      SceneObject& rider = scene.CreateObject("Rider");
      rider.Node().SetParent(&ball, /*keepWorld=*/false);
      auto& riding = rider.AddComponent<TriggerVolume>();
      riding.Shape = ColliderShape::Sphere;
      riding.Radius = 0.2f;
      logTo(rider, heard.rider);
      scene.Awaken(rider);
      body.SetLinearVelocity({12, 2, 0});
    }
    for (step = 0; step < 90; ++step) {
      for (size_t i = 0; i < walkers.size(); ++i) {
        const float phase = 0.11f * static_cast<float>(step) + 1.7f * static_cast<float>(i);
        walkers[i]->Node().SetPosition({5.f * std::sin(phase), 0.1f * static_cast<float>(i), 0});
      }
      scene.Step(0.02f);
    }
    return heard;
  };
  const auto without = [](const Log& log, const char* name) {
    Log out;
    for (const std::string& line : log) {
      if (line.find(name) == std::string::npos) out.push_back(line);
    }
    return out;
  };
  const Heard alone = run(false);
  const Heard flown = run(true);
  ASSERT_FALSE(alone.walkers.empty());
  EXPECT_EQ(without(without(flown.walkers, "Ball"), "Rider"), alone.walkers);
  const Log ball = without(flown.ball, "Rider");
  ASSERT_GE(ball.size(), 3u) << "the ball flies through gates and meets a walker";
  Log riderAsBall;
  for (std::string line : without(flown.rider, "Ball")) riderAsBall.push_back(line.replace(line.find("Rider"), 5, "Ball"));
  EXPECT_EQ(riderAsBall, ball);
}

TEST_F(PhysicsBodyTest, BadNumbersNeverReachTheWorld) {
  PhysicsBody& ball = Ball({0, 0, 0});
  ball.SetKinematic(false);
  ball.SetLinearVelocity({1, 0, 0});
  PhysicsSteps(1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  {
    LogCapture log;
    ball.SetLinearVelocity({nan, 0, 0});
    ball.SetAngularVelocity({0, inf, 0});
    EXPECT_EQ(log.CountContaining("'Ball'"), 2);
  }
  EXPECT_TRUE(ball.LinearVelocity().IsFinite());
  EXPECT_NEAR(ball.LinearVelocity().x, 1, 1e-6f);
  PhysicsSteps(5);
  EXPECT_TRUE(ball.Node().Position().IsFinite());
  EXPECT_GT(ball.Node().Position().x, 0.1f);

  // A volume whose node goes bad stays where it was, reported once.
  Collider& post = Box("Post", {10, 0, 0});
  {
    LogCapture log;
    post.Node().SetPosition({nan, 0, 0});
    PhysicsSteps(3);
    EXPECT_EQ(log.CountContaining("'Post'"), 1);
  }
  EXPECT_EQ(Names(World().OverlapSphere({10, 0, 0}, 0.1f)), std::vector<std::string>{"Post"});

  // A body falling out of the world is reported once and frozen where it stopped.
  ball.Node().SetPosition({0, -990, 0});
  ball.SetLinearVelocity({0, -1000, 0});
  {
    LogCapture log;
    PhysicsSteps(1);
    EXPECT_TRUE(ball.Frozen());
    Vec3 stopped = ball.Node().Position();
    PhysicsSteps(10);
    EXPECT_EQ(ball.Node().Position(), stopped);
    EXPECT_EQ(ball.LinearVelocity(), Vec3{});
    EXPECT_EQ(log.CountContaining("'Ball'"), 1);
  }
  // Placed back inside, it flies again.
  ball.Node().SetPosition({0, 0, 0});
  PhysicsSteps(2);
  EXPECT_FALSE(ball.Frozen());
  EXPECT_LT(ball.Node().Position().y, 0);
}

}  // namespace
}  // namespace hg::test
