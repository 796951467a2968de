// Baking the walkable surface from plain input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/nav/NavMesh.h"

namespace hg {
namespace {

NavBuildInput Plain(Vec2 size = {20, 20}) {
  NavBuildInput in;
  in.AddGroundRectangle({0, 0, 0}, size);
  return in;
}

TEST(NavMeshTest, BakesAGroundWithABoxAndPathsGoAroundIt) {
  NavBuildInput in = Plain();
  in.AddObstacle({0, 1, 0}, {4, 2, 4});
  Result<NavMesh> mesh = NavMesh::Bake(in);
  ASSERT_TRUE(mesh.Ok()) << mesh.Error();
  EXPECT_EQ(mesh.Value().IslandCount(), 1);
  NavPath path = mesh.Value().FindPath({-8, 0, 0}, {8, 0, 0});
  ASSERT_EQ(path.Status, NavPathStatus::Complete);
  ASSERT_GE(path.Corners.size(), 3u) << "it must bend around the box";
  EXPECT_GT(path.Length(), 16.5f);
  for (Vec3 c : path.Corners) EXPECT_FALSE(std::fabs(c.x) < 2.4f && std::fabs(c.z) < 2.4f) << c.x << ", " << c.z;
  // The box top is no walkable island of its own.
  Vec3 onTop = *mesh.Value().NearestPoint({0, 2, 0});
  EXPECT_LT(onTop.y, 0.3f);
}

TEST(NavMeshTest, BadInputFailsWithAMessage) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    void (*change)(NavBuildInput&);
    const char* says;
  };
  const Case cases[] = {
      {"no ground", [](NavBuildInput& in) { in.GroundTriangles.clear(); }, "no walkable ground"},
      {"bad index", [](NavBuildInput& in) { in.GroundTriangles[1] = 9; }, "uses vertex 9"},
      {"cell size 0", [](NavBuildInput& in) { in.Settings.CellSize = 0; }, "cell size"},
      {"negative radius", [](NavBuildInput& in) { in.Settings.AgentRadius = -1; }, "agent radius"},
      {"zero height", [](NavBuildInput& in) { in.Settings.AgentHeight = 0; }, "agent height"},
      {"negative box", [](NavBuildInput& in) { in.AddObstacle({0, 0, 0}, {-1, 1, 1}); }, "obstacle 0"},
      {"radius fills the ground", [](NavBuildInput& in) { in.Settings.AgentRadius = 15; }, "nothing is walkable"},
      {"box covers the ground", [](NavBuildInput& in) { in.AddObstacle({0, 1, 0}, {30, 4, 30}); }, "nothing is walkable"},
      {"too fine", [](NavBuildInput& in) { in.Settings.CellSize = 0.001f; }, "larger cell size"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavBuildInput in = Plain();
    c.change(in);
    Result<NavMesh> mesh = NavMesh::Bake(in);
    ASSERT_FALSE(mesh.Ok());
    EXPECT_NE(mesh.Error().find(c.says), std::string::npos) << mesh.Error();
  }
  NavBuildInput in = Plain();
  in.GroundVertices[0].x = nan;
  Result<NavMesh> mesh = NavMesh::Bake(in);
  ASSERT_FALSE(mesh.Ok());
  EXPECT_NE(mesh.Error().find("not a finite point"), std::string::npos) << mesh.Error();
}

}  // namespace
}  // namespace hg
