// Agents walking on a baked surface inside a scene, stepped at exact frame times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavSystem.h"
#include "support/SceneFixture.h"

namespace hg {
namespace {

using test::kFrame;

class NavAgentTest : public test::SceneFixture {
 protected:
  NavSurface& Ground(Vec2 size = {40, 40}) {
    SceneObject& o = scene.CreateObject("Ground");
    NavSurface& s = o.AddComponent<NavSurface>();
    s.SetSize(size);
    scene.Awaken(o);
    return s;
  }

  NavObstacle& Box(Vec3 center, Vec3 size, float yawDegrees = 0) {
    SceneObject& o = scene.CreateObject("Box");
    o.Node().SetPosition(center);
    o.Node().SetRotation(Quat::Euler(0, yawDegrees, 0));
    NavObstacle& b = o.AddComponent<NavObstacle>();
    b.SetSize(size);
    scene.Awaken(o);
    return b;
  }

  NavAgent& Agent(Vec3 at, float speed = 3) {
    SceneObject& o = scene.CreateObject("Agent");
    o.Node().SetPosition(at);
    NavAgent& a = o.AddComponent<NavAgent>();
    a.SetSpeed(speed);
    scene.Awaken(o);
    return a;
  }

  // Steps until the agent's walk is over, for at most `seconds`.
  void WalkOut(NavAgent& a, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && (a.HasPath() || a.PathPending()); ++i) StepFrames(1);
  }

  NavSystem& Nav() { return NavSystem::Of(scene); }
};

float FlatDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Whether the box is placed before the first frame or after the surface was
// first baked (which bakes it again).
class NavAroundBoxTest : public NavAgentTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NavAroundBoxTest, WalksAroundABoxToItsDestination) {
  const bool boxAfterBake = GetParam();
  const Vec3 boxCenter{0, 1, 0};
  const Vec3 half{3, 1, 3};
  const Quat boxTurn = Quat::Euler(0, 30, 0);
  // The agent exists and has its order before the surface does.
  NavAgent& a = Agent({-10, 0, 0});
  a.SetAngularSpeed(180);
  EXPECT_TRUE(a.SetDestination({10, 0, 0}));
  EXPECT_TRUE(a.PathPending());
  Ground();
  if (!boxAfterBake) Box(boxCenter, half * 2, 30);
  StepFrames(1);
  ASSERT_TRUE(Nav().IsBaked()) << Nav().BakeError();
  if (boxAfterBake) {
    Box(boxCenter, half * 2, 30);
    a.Warp({-10, 0, 0});
  }

  StepFrames(1);
  EXPECT_GT(a.RemainingDistance(), 20.2f) << "the way around the box is longer than the straight line";
  EXPECT_LT(a.RemainingDistance(), 24.f);

  Vec3 last = a.Node().Position();
  Quat lastTurn = a.Node().Rotation();
  float widest = 0;
  for (int i = 0; i < 20 * 60 && (a.HasPath() || a.PathPending()); ++i) {
    StepFrames(1);
    Vec3 p = a.Node().Position();
    Vec3 local = boxTurn.Inverse() * (p - boxCenter);
    ASSERT_FALSE(std::fabs(local.x) < half.x + 0.25f && std::fabs(local.z) < half.z + 0.25f)
        << "inside the box at frame " << i << ": " << p.x << ", " << p.z;
    EXPECT_LE(FlatDistance(p, last), a.Speed() * kFrame + 1e-3f) << "frame " << i;
    EXPECT_LE(Quat::Angle(lastTurn, a.Node().Rotation()), a.AngularSpeed() * kFrame + 0.01f) << "frame " << i;
    widest = std::max(widest, std::fabs(p.z));
    last = p;
    lastTurn = a.Node().Rotation();
  }
  EXPECT_LT(FlatDistance(a.Node().Position(), {10, 0, 0}), 0.1f);
  EXPECT_LT(a.RemainingDistance(), 0.1f);
  EXPECT_GT(widest, half.z) << "the straight line crosses the box, so the walk must bend around it";
  EXPECT_EQ(a.PathStatus(), NavPathStatus::Complete);
  EXPECT_FALSE(a.HasPath());
  EXPECT_LT(a.Velocity().Length(), 1e-4f);
  // Facing the way it came in.
  EXPECT_GT(a.Node().Forward().x, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(BoxTiming, NavAroundBoxTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterBake" : "BeforeFirstFrame"; });

TEST_F(NavAgentTest, StoppedAgentHoldsItsGroundUntilTheFlagIsCleared) {
  Ground();
  NavAgent& a = Agent({0, 0, 0});
  a.SetDestination({0, 0, -8});
  StepSeconds(0.5);
  a.SetStopped(true);
  const Vec3 held = a.Node().Position();
  EXPECT_GT(FlatDistance(held, {0, 0, 0}), 0.5f) << "it was walking before the stop";
  // Walkers heading for the very spot it holds must not push it away.
  for (Vec3 from : {Vec3{-5, 0, 0}, Vec3{5, 0, 0}, Vec3{0, 0, -5}}) Agent(held + from).SetDestination(held);

  a.SetDestination({8, 0, 0});
  EXPECT_TRUE(a.IsStopped()) << "a new destination leaves the stopped flag alone";
  for (int i = 0; i < 4 * 60; ++i) {
    StepFrames(1);
    if (i == 120) a.SetDestination({0, 0, 8});
    ASSERT_EQ(a.Node().Position(), held) << "frame " << i;
    ASSERT_EQ(a.Velocity(), Vec3{}) << "frame " << i;
  }

  a.SetStopped(false);
  WalkOut(a, 10);
  EXPECT_LT(FlatDistance(a.Node().Position(), {0, 0, 8}), 0.1f) << "it goes to its latest destination";
}

// A destination off the surface stands for its nearest surface point.
TEST_F(NavAgentTest, DestinationOffTheSurfaceEndsAtTheNearestPoint) {
  Ground({20, 20});
  Box({5, 1, -5}, {2, 2, 2});
  struct Case {
    const char* name;
    Vec3 destination;
  };
  const Case cases[] = {
      {"beyond the edge", {30, 0, 3}},
      {"inside a box", {5, 1, -5}},
      {"high above the ground", {-4, 12, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavAgent& a = Agent({0, 0, 0});
    StepFrames(1);
    ASSERT_TRUE(a.SetDestination(c.destination));
    std::optional<Vec3> nearest = Nav().NearestPoint(c.destination);
    ASSERT_TRUE(nearest.has_value());
    EXPECT_EQ(a.PathStatus(), NavPathStatus::Complete);
    WalkOut(a, 20);
    EXPECT_LT(Vec3::Distance(a.Node().Position(), *nearest), 0.1f);
    EXPECT_EQ(a.Destination(), c.destination);
    scene.DestroyImmediate(a.Object());
  }
  // Where those nearest points lie.
  Vec3 byEdge = *Nav().NearestPoint({30, 0, 3});
  EXPECT_GT(byEdge.x, 9.f) << "about a radius in from the edge at x = 10";
  EXPECT_LT(byEdge.x, 9.6f);
  EXPECT_NEAR(byEdge.z, 3, 0.05f);
  EXPECT_NEAR(Nav().NearestPoint({-4, 12, 4})->y, 0, 0.2f);
  Vec3 byBox = *Nav().NearestPoint({5, 1, -5});
  EXPECT_GE(std::max(std::fabs(byBox.x - 5), std::fabs(byBox.z + 5)), 1.3f) << "outside the box, about a radius off";
}

// A walled-off square: its inside is walkable but cannot be reached.
TEST_F(NavAgentTest, UnreachableDestinationIsPartialAndTheAgentStopsNearIt) {
  Ground();
  const Vec3 pen{10, 0, 10};
  Box(pen + Vec3{0, 1, 3.25f}, {7, 2, 0.5f});
  Box(pen + Vec3{0, 1, -3.25f}, {7, 2, 0.5f});
  Box(pen + Vec3{3.25f, 1, 0}, {0.5f, 2, 7});
  Box(pen + Vec3{-3.25f, 1, 0}, {0.5f, 2, 7});
  NavAgent& a = Agent({-10, 0, -10});
  StepFrames(1);
  ASSERT_TRUE(Nav().IsBaked()) << Nav().BakeError();
  EXPECT_EQ(Nav().Surface()->IslandCount(), 2);
  EXPECT_FALSE(Nav().IsReachable(a.Node().Position(), pen));
  EXPECT_TRUE(Nav().IsReachable(a.Node().Position(), {15, 0, 15}));

  ASSERT_TRUE(a.SetDestination(pen));
  EXPECT_EQ(a.PathStatus(), NavPathStatus::Partial) << "known as soon as the destination is set";
  WalkOut(a, 30);
  Vec3 end = a.Node().Position();
  EXPECT_LT(FlatDistance(end, pen), 4.6f) << "it ends by the pen's wall";
  EXPECT_GT(FlatDistance(end, pen), 3.9f) << "outside the wall";
  EXPECT_EQ(a.PathStatus(), NavPathStatus::Partial);
  for (int i = 0; i < 3 * 60; ++i) {
    StepFrames(1);
    ASSERT_LT(Vec3::Distance(a.Node().Position(), end), 1e-3f) << "it must not wander, frame " << i;
  }

  // A reachable destination afterwards is Complete again.
  ASSERT_TRUE(a.SetDestination({15, 0, 15}));
  EXPECT_EQ(a.PathStatus(), NavPathStatus::Complete);
}

TEST_F(NavAgentTest, InactiveOrMovedAgentTakesUpFromItsNode) {
  Ground();
  NavAgent& a = Agent({-8, 0, 0});
  a.SetDestination({8, 0, 0});
  StepSeconds(1);
  const Vec3 stoppedAt = a.Node().Position();
  ASSERT_GT(stoppedAt.x, -6.f);

  a.Object().SetActive(false);
  EXPECT_FALSE(a.IsOnSurface());
  StepSeconds(2);
  EXPECT_EQ(a.Node().Position(), stoppedAt);
  // Orders given while inactive are kept.
  EXPECT_TRUE(a.SetDestination({8, 0, 6}));

  const Vec3 movedTo{0, 0, 6};
  a.Node().SetPosition(movedTo);
  a.Object().SetActive(true);
  EXPECT_TRUE(a.IsOnSurface());
  EXPECT_LT(Vec3::Distance(a.Node().Position(), movedTo), 0.05f) << "it takes up from its node";
  StepFrames(1);
  EXPECT_LE(FlatDistance(a.Node().Position(), movedTo), a.Speed() * kFrame + 1e-3f);
  WalkOut(a, 10);
  EXPECT_LT(FlatDistance(a.Node().Position(), {8, 0, 6}), 0.1f);

  // Placed by hand while walking: it goes on from the new spot.
  a.SetDestination({-8, 0, 6});
  StepSeconds(0.5);
  const Vec3 placed{0, 0, -6};
  a.Node().SetPosition(placed);
  StepFrames(1);
  EXPECT_LE(FlatDistance(a.Node().Position(), placed), a.Speed() * kFrame + 1e-3f);
  WalkOut(a, 10);
  EXPECT_LT(FlatDistance(a.Node().Position(), {-8, 0, 6}), 0.1f);
}

TEST_F(NavAgentTest, TimeScaleZeroHoldsEveryAgent) {
  Ground();
  NavAgent& a = Agent({-8, 0, 0});
  a.SetDestination({8, 0, 0});
  StepSeconds(0.5);
  const Vec3 at = a.Node().Position();
  scene.SetTimeScale(0);
  StepSeconds(1);
  EXPECT_EQ(a.Node().Position(), at);
  scene.SetTimeScale(1);
  StepSeconds(0.5);
  EXPECT_GT(a.Node().Position().x, at.x + 1);
}

// More agents than the crowd first makes room for.
TEST_F(NavAgentTest, CrowdGrowsBeyondItsFirstCapacity) {
  Ground({100, 100});
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 1100; ++i) agents.push_back(&Agent({-45.f + (i % 40) * 2.2f, 0, -45.f + (i / 40) * 2.2f}));
  StepFrames(1);
  EXPECT_EQ(Nav().AgentCount(), 1100);
  EXPECT_GE(Nav().CrowdCapacity(), 1100);
  for (NavAgent* a : agents) ASSERT_TRUE(a->IsOnSurface());
  NavAgent& last = *agents.back();
  Vec3 from = last.Node().Position();
  last.SetDestination(from + Vec3{0, 0, 10});
  StepSeconds(1);
  EXPECT_GT(last.Node().Position().z, from.z + 1);
}

// Walkers on their way when the crowd runs out of room keep their velocity
// and their path through the growth, and still arrive.
TEST_F(NavAgentTest, CrowdGrowthLeavesWalksUndisturbed) {
  Ground({100, 100});
  Box({0, 0, 0}, {4, 2, 20});
  std::vector<NavAgent*> walkers;
  for (int i = 0; i < 3; ++i) {
    NavAgent& w = Agent({-20, 0, -6.f + 6.f * i});
    w.SetDestination({20, 0, -6.f + 6.f * i});
    walkers.push_back(&w);
  }
  StepSeconds(1);
  int before = Nav().CrowdCapacity();
  std::vector<Vec3> velocity;
  std::vector<float> left;
  for (NavAgent* w : walkers) {
    velocity.push_back(w->Velocity());
    left.push_back(w->RemainingDistance());
    ASSERT_GT(w->Velocity().SqrLength(), 1);
  }
  for (int i = 0; static_cast<int>(walkers.size()) + i <= before; ++i) Agent({-45.f + (i % 20) * 2, 0, 30.f + (i / 20) * 2});
  ASSERT_GT(Nav().CrowdCapacity(), before);
  for (size_t k = 0; k < walkers.size(); ++k) {
    EXPECT_EQ(walkers[k]->Velocity(), velocity[k]) << k;
    EXPECT_EQ(walkers[k]->RemainingDistance(), left[k]) << k;
    EXPECT_TRUE(walkers[k]->HasPath()) << k;
  }
  for (NavAgent* w : walkers) WalkOut(*w, 30);
  for (size_t k = 0; k < walkers.size(); ++k) {
    EXPECT_LT(FlatDistance(walkers[k]->Node().Position(), {20, 0, -6.f + 6.f * k}), 0.5f) << k;
  }
}

struct MeetingCase {
  const char* name;
  std::vector<std::pair<Vec3, Vec3>> walks;  // from, to
};

class NavMeetingTest : public NavAgentTest, public ::testing::WithParamInterface<MeetingCase> {};

// Walkers whose ways meet step around each other, never overlapping much,
// and each reaches its end; one alone in the middle of the ground keeps to
// its straight way.
TEST_P(NavMeetingTest, WalkersKeepApartAndEachReachesItsEnd) {
  Ground({60, 60});
  std::vector<NavAgent*> walkers;
  for (const auto& [from, to] : GetParam().walks) {
    NavAgent& w = Agent(from);
    w.SetDestination(to);
    walkers.push_back(&w);
  }
  float closest = 1e9f;
  for (int f = 0; f < 30 * 60; ++f) {
    StepFrames(1);
    for (size_t i = 0; i < walkers.size(); ++i) {
      for (size_t j = i + 1; j < walkers.size(); ++j) {
        closest = std::min(closest, FlatDistance(walkers[i]->Node().Position(), walkers[j]->Node().Position()));
      }
    }
    if (walkers.size() == 1) {
      ASSERT_LT(std::abs(walkers[0]->Node().Position().z - GetParam().walks[0].first.z), 1e-3f) << "frame " << f;
    }
  }
  // Two radii of 0.5 m apart when they touch; pushing may squeeze a little.
  if (walkers.size() > 1) {
    EXPECT_GT(closest, 0.8f);
  }
  for (size_t k = 0; k < walkers.size(); ++k) {
    EXPECT_LT(FlatDistance(walkers[k]->Node().Position(), GetParam().walks[k].second), 0.5f) << "walker " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, NavMeetingTest,
                         ::testing::Values(MeetingCase{"Alone", {{{-12, 0, 3}, {12, 0, 3}}}},
                                           MeetingCase{"HeadOn", {{{-12, 0, 0}, {12, 0, 0}}, {{12, 0, 0}, {-12, 0, 0}}}},
                                           MeetingCase{"Crossing", {{{-12, 0, 0}, {12, 0, 0}}, {{0, 0, -12}, {0, 0, 12}}}},
                                           MeetingCase{"TwoFilesHeadOn",
                                                       {{{-12, 0, -1}, {12, 0, -1}},
                                                        {{-14, 0, 0}, {10, 0, 0}},
                                                        {{-12, 0, 1}, {12, 0, 1}},
                                                        {{12, 0, -1}, {-12, 0, -1}},
                                                        {{14, 0, 0}, {-10, 0, 0}},
                                                        {{12, 0, 1}, {-12, 0, 1}}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A building that appears far ahead of a walker, across its way, turns the
// walk around it at once; the surface is baked again only where it stands.
TEST_F(NavAgentTest, WalkersTurnAroundABuildingThatAppearsOnTheirWay) {
  Ground({80, 80});
  NavAgent& a = Agent({-35, 0, 0});
  ASSERT_TRUE(a.SetDestination({35, 0, 0}));
  StepSeconds(1);
  ASSERT_LT(a.RemainingDistance(), 70.f) << "the straight way first";
  int polygons = Nav().Surface()->PolygonCount();
  NavObstacle& house = Box({20, 1, 0}, {2, 2, 30});
  StepFrames(1);
  EXPECT_NE(Nav().Surface()->PolygonCount(), polygons);
  EXPECT_GT(a.RemainingDistance(), 2 * std::hypot(15.f, 23.f) - 1) << "around the building's end";
  WalkOut(a, 40);
  EXPECT_LT(FlatDistance(a.Node().Position(), {35, 0, 0}), 0.1f);
  EXPECT_EQ(a.PathStatus(), NavPathStatus::Complete);
  (void)house;
}

// Walls are looked up in full only for agents that avoid; the walks must be
// exactly those of a crowd that looks every agent's walls up. Walkers go
// alone beside long walls (no avoidance), meet in a gap between them and
// by a wall's end (avoidance against the walls), one waits and sets off
// later, and buildings appear beside them on the way (the surface changes
// under walls looked up before).
// The walks compared below: a ground, walls on it and walkers at 3 m/s.
void AddGround(Scene& scene, Vec2 size) {
  SceneObject& ground = scene.CreateObject("Ground");
  ground.AddComponent<NavSurface>().SetSize(size);
  scene.Awaken(ground);
}

void AddWall(Scene& scene, Vec3 center, Vec3 size) {
  SceneObject& o = scene.CreateObject("Wall");
  o.Node().SetPosition(center);
  o.AddComponent<NavObstacle>().SetSize(size);
  scene.Awaken(o);
}

NavAgent& AddWalker(Scene& scene, Vec3 from, Vec3 to, float radius = 0.5f) {
  SceneObject& o = scene.CreateObject("Agent");
  o.Node().SetPosition(from);
  NavAgent& a = o.AddComponent<NavAgent>();
  a.SetSpeed(3);
  a.SetRadius(radius);
  scene.Awaken(o);
  a.SetDestination(to);
  return a;
}

std::vector<Vec3> WalksBesideWalls(bool fullWallLookups) {
  Scene scene;
  auto box = [&](Vec3 center, Vec3 size) { AddWall(scene, center, size); };
  AddGround(scene, {50, 50});
  box({0, 1, -3}, {30, 2, 1});
  box({-9, 1, 3}, {12, 2, 1});
  box({9, 1, 3}, {12, 2, 1});
  NavSystem::Of(scene).SetFullWallLookups(fullWallLookups);
  const std::pair<Vec3, Vec3> walks[] = {
      {{-20, 0, -2}, {20, 0, -1}}, {{20, 0, -1.5f}, {-20, 0, -2}}, {{0, 0, 10}, {0, 0, -1}}, {{-16, 0, 0}, {16, 0, 1}},
      {{18, 0, 8}, {-12, 0, -8}},
  };
  std::vector<NavAgent*> agents;
  for (const auto& [from, to] : walks) agents.push_back(&AddWalker(scene, from, to));
  agents.back()->SetStopped(true);
  std::vector<Vec3> track;
  for (int f = 0; f < 20 * 60; ++f) {
    if (f == 3 * 60) agents.back()->SetStopped(false);
    // Buildings appear beside the ways, just before walkers meet near them.
    if (f == 200) box({-6, 1, -8}, {2, 2, 2});
    if (f == 360) box({2, 1, 6}, {2, 2, 2});
    if (f == 380) box({-1, 1, -6}, {2, 2, 1});
    if (f == 500) box({8, 1, -7}, {2, 2, 2});
    scene.Step(test::kFrame);
    for (NavAgent* a : agents) track.push_back(a->Node().Position());
  }
  return track;
}

TEST(NavWallsTest, WalksMatchThoseWithEveryAgentsWallsLookedUp) {
  const std::vector<Vec3> full = WalksBesideWalls(true);
  const std::vector<Vec3> quick = WalksBesideWalls(false);
  ASSERT_EQ(quick.size(), full.size());
  for (size_t i = 0; i < full.size(); ++i) ASSERT_EQ(quick[i], full[i]) << "frame " << i / 5 << ", walker " << i % 5;
  // The walkers did meet and go round each other by the walls: not all on straight lines.
  float offLine = 0;
  for (size_t i = 0; i < full.size(); i += 5) offLine = std::max(offLine, std::abs(full[i].z + 2 - (full[i].x + 20) / 40));
  EXPECT_GT(offLine, 0.3f);
}

// A crowd large enough for the update to be shared out over threads: two
// files of walkers meet head-on in a gap between walls, a crowd crosses
// them, some wait and set off later, and a building appears on the way (the
// surface changes under walkers on their way). `threads` 0 stands for the
// crowd's own update.
struct CrowdTrack {
  std::vector<Vec3> positions;  // every agent, every frame
  float closest = 1e9f;         // nearest two walkers ever came
  int arrived = 0;              // within half a metre of the end
  int onTheirWay = 0;           // at least halfway there
};

CrowdTrack CrowdWalks(int threads) {
  Scene scene;
  auto box = [&](Vec3 center, Vec3 size) { AddWall(scene, center, size); };
  AddGround(scene, {60, 60});
  box({0, 1, -9}, {4, 2, 12});
  box({0, 1, 9}, {4, 2, 12});
  for (int i = 0; i < 6; ++i) box({-14.f + 5.6f * i, 1, 20}, {0.8f, 2, 0.8f});
  NavSystem& nav = NavSystem::Of(scene);
  if (threads == 0) {
    nav.SetCrowdsOwnUpdate(true);
  } else {
    nav.SetThreads(threads, 1);
  }
  std::vector<std::pair<NavAgent*, Vec3>> agents;
  auto agent = [&](Vec3 from, Vec3 to) { agents.emplace_back(&AddWalker(scene, from, to, 0.4f), to); };
  for (int i = 0; i < 60; ++i) {
    const float row = -2.f + 0.8f * static_cast<float>(i % 6);
    const float file = 2.f * static_cast<float>(i / 6);
    agent({-12.f - file, 0, row}, {12.f + file, 0, -row});
    agent({12.f + file, 0, row}, {-12.f - file, 0, -row});
  }
  for (int i = 0; i < 60; ++i) {
    const float x = -18.f + 0.9f * static_cast<float>(i % 40);
    agent({x, 0, 24.f + 1.2f * static_cast<float>(i / 40)}, {-x, 0, -24});
  }
  for (int i = 0; i < 180; i += 7) agents[static_cast<size_t>(i)].first->SetStopped(true);
  CrowdTrack track;
  for (int f = 0; f < 24 * 60; ++f) {
    if (f == 2 * 60) {
      for (int i = 0; i < 180; i += 7) agents[static_cast<size_t>(i)].first->SetStopped(false);
    }
    if (f == 150) box({8, 1, -18}, {3, 2, 3});
    scene.Step(test::kFrame);
    for (size_t i = 0; i < agents.size(); ++i) {
      const Vec3 p = agents[i].first->Node().Position();
      track.positions.push_back(p);
      for (size_t j = i + 1; j < agents.size() && f % 10 == 0; ++j) {
        track.closest = std::min(track.closest, FlatDistance(p, agents[j].first->Node().Position()));
      }
    }
  }
  for (size_t i = 0; i < agents.size(); ++i) {
    const auto& [a, to] = agents[i];
    const float left = FlatDistance(a->Node().Position(), to);
    track.arrived += left < 0.5f ? 1 : 0;
    track.onTheirWay += left < 0.5f * FlatDistance(track.positions[i], to) ? 1 : 0;
  }
  return track;
}

// The update shared out over threads walks every agent exactly as the
// crowd's own update does, bit for bit, whatever the number of threads.
TEST(NavThreadsTest, WalksAreTheCrowdsOwnWhateverTheThreads) {
  const CrowdTrack own = CrowdWalks(0);
  for (int threads : {2, 3, 4}) {
    const CrowdTrack track = CrowdWalks(threads);
    ASSERT_EQ(track.positions.size(), own.positions.size()) << threads << " threads";
    for (size_t i = 0; i < own.positions.size(); ++i) {
      ASSERT_EQ(track.positions[i], own.positions[i]) << threads << " threads, frame " << i / 180 << ", agent " << i % 180;
    }
  }
  // They did meet, and most got through the crowd.
  EXPECT_LT(own.closest, 0.8f);
  EXPECT_GT(own.onTheirWay, 150) << own.arrived << " arrived";
  EXPECT_GT(own.arrived, 60);
}

// A bad surface stops the level with a message instead of a crash; agents
// stay where they are.
TEST_F(NavAgentTest, FailedBakeIsReportedAndAgentsStay) {
  LogCapture log;
  NavSurface& s = Ground();
  s.SetCellSize(0);
  NavAgent& a = Agent({1, 0, 1});
  a.SetDestination({5, 0, 5});
  StepSeconds(1);
  EXPECT_FALSE(Nav().IsBaked());
  EXPECT_NE(Nav().BakeError().find("NavSurface on 'Ground'"), std::string::npos) << Nav().BakeError();
  EXPECT_NE(Nav().BakeError().find("cell size"), std::string::npos) << Nav().BakeError();
  EXPECT_EQ(log.CountContaining("Navigation bake failed"), 1);
  Result<void> again = Nav().Bake();
  ASSERT_FALSE(again.Ok());
  EXPECT_EQ(again.Error(), Nav().BakeError());
  EXPECT_EQ(a.Node().Position(), (Vec3{1, 0, 1}));
  EXPECT_FALSE(a.SetDestination({2, 0, 2}));
  EXPECT_EQ(a.PathStatus(), NavPathStatus::Invalid);
}

TEST_F(NavAgentTest, AgentsWithoutASurfaceAreALoadError) {
  LogCapture log;
  Agent({0, 0, 0});
  Result<void> r = Nav().Bake();
  ASSERT_FALSE(r.Ok());
  EXPECT_NE(r.Error().find("no NavSurface"), std::string::npos) << r.Error();
  EXPECT_EQ(log.CountContaining("Navigation bake failed"), 1);
}

}  // namespace
}  // namespace hg
