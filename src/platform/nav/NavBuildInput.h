#pragma once
// What the walkable surface is baked from: ground triangles, solid boxes that
// agents walk around, and the size of the agents.
#include <vector>

#include "platform/scene/Math.h"

namespace hg {

/// A solid box in world space (a house, a wall): never walkable, agents keep
/// their radius away from it.
struct NavBox {
  /// World-space centre.
  Vec3 Center;
  /// Full edge lengths along the box's own x, y and z axes, in metres (>= 0).
  Vec3 Size = Vec3::One();
  /// Orientation of the box's axes (usually a turn about y).
  Quat Rotation;
};

/// Resolution of the bake and the agent the surface is made for.
struct NavBakeSettings {
  /// Width of one cell of the bake grid, metres (> 0); finer is more exact and slower.
  float CellSize = 0.25f;
  /// Height of one cell, metres; 0 takes half the cell size.
  float CellHeight = 0;
  /// How far agents keep away from obstacles and edges, metres (>= 0).
  float AgentRadius = 0.5f;
  /// Head room an agent needs, metres (> 0).
  float AgentHeight = 2;
  /// Highest step an agent walks up or down, metres (>= 0).
  float MaxClimb = 0.4f;
  /// Steepest walkable ground, degrees (0 < slope < 90).
  float MaxSlope = 45;
};

/// Input of NavMesh::Bake.
struct NavBuildInput {
  /// World-space vertices of the walkable ground.
  std::vector<Vec3> GroundVertices;
  /// Three indices into GroundVertices per triangle, either winding.
  std::vector<int> GroundTriangles;
  std::vector<NavBox> Obstacles;
  NavBakeSettings Settings;

  /// Adds a flat rectangle of `size` (x by z metres) centred on `center`,
  /// turned by `yawDegrees` about the vertical axis.
  void AddGroundRectangle(Vec3 center, Vec2 size, float yawDegrees = 0);
  /// Adds an axis-aligned (or turned) box obstacle.
  void AddObstacle(Vec3 center, Vec3 size, Quat rotation = Quat::Identity());
};

}  // namespace hg
