/*
 * Appends ground and obstacles to the bake input without checking them, so calls can be combined
 * in any order.
 */
#include "platform/nav/NavBuildInput.h"

namespace hg {

void NavBuildInput::AddGroundRectangle(Vec3 center, Vec2 size, float yawDegrees) {
  Quat turn = Quat::AngleAxis(yawDegrees, Vec3::Up());
  Vec3 ax = turn * Vec3{size.x * 0.5f, 0, 0};
  Vec3 az = turn * Vec3{0, 0, size.y * 0.5f};
  int base = static_cast<int>(GroundVertices.size());
  GroundVertices.push_back(center - ax - az);
  GroundVertices.push_back(center + ax - az);
  GroundVertices.push_back(center + ax + az);
  GroundVertices.push_back(center - ax + az);
  // Two triangles share the diagonal 0-2. Adding base keeps earlier ground intact: with 4 vertices
  // present, the first triangle is 4, 6, 5.
  for (int i : {0, 2, 1, 0, 3, 2}) GroundTriangles.push_back(base + i);
}

void NavBuildInput::AddObstacle(Vec3 center, Vec3 size, Quat rotation) {
  Obstacles.push_back({center, size, rotation});
}

}  // namespace hg
