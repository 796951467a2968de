/*
 * Tests bake settings and geometry and returns a message about the first value that cannot be
 * used, or nullopt once every test has passed. The settings and geometry checks do not depend on
 * each other, and neither changes its input. Since each stops at its first failure, input with
 * several faults reports them one at a time.
 */
#include "platform/nav/NavBakeCheck.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace hg {
namespace {

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

// Gives up to six significant digits, so 0.25 becomes "0.25"; even a negative value with an
// exponent fits the buffer.
std::string NavBakeCheck::Number(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

std::optional<std::string> NavBakeCheck::Settings(const NavBakeSettings& s) {
  // Ordering comparisons with NaN are false, so the range tests alone would let it through; Finite
  // catches it, and infinity too.
  if (!Finite(s.CellSize) || s.CellSize <= 0) return "the cell size must be a positive number of metres (got " + Number(s.CellSize) + ")";
  if (!Finite(s.CellHeight) || s.CellHeight < 0) return "the cell height must be 0 or a positive number of metres (got " + Number(s.CellHeight) + ")";
  if (!Finite(s.AgentRadius) || s.AgentRadius < 0) return "the agent radius must be 0 or more metres (got " + Number(s.AgentRadius) + ")";
  if (!Finite(s.AgentHeight) || s.AgentHeight <= 0) return "the agent height must be a positive number of metres (got " + Number(s.AgentHeight) + ")";
  if (!Finite(s.MaxClimb) || s.MaxClimb < 0) return "the highest step must be 0 or more metres (got " + Number(s.MaxClimb) + ")";
  if (!Finite(s.MaxSlope) || s.MaxSlope <= 0 || s.MaxSlope >= 90) return "the steepest slope must lie between 0 and 90 degrees (got " + Number(s.MaxSlope) + ")";
  return std::nullopt;
}

std::optional<std::string> NavBakeCheck::Geometry(const NavBuildInput& in) {
  const auto& verts = in.GroundVertices;
  const auto& tris = in.GroundTriangles;
  if (tris.empty()) return std::string("there is no walkable ground: the input has no ground triangle");
  if (tris.size() % 3 != 0) return "the ground triangle list holds " + std::to_string(tris.size()) + " indices, not a multiple of 3";
  for (size_t i = 0; i < verts.size(); ++i) {
    if (!verts[i].IsFinite()) return "ground vertex " + std::to_string(i) + " is not a finite point";
  }
  // The length test above makes i / 3 a real triangle number: position 7 in the list belongs to
  // triangle 2.
  for (size_t i = 0; i < tris.size(); ++i) {
    if (tris[i] < 0 || static_cast<size_t>(tris[i]) >= verts.size()) {
      return "ground triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(tris[i]) + " but there are " +
             std::to_string(verts.size()) + " vertices";
    }
  }
  for (size_t i = 0; i < in.Obstacles.size(); ++i) {
    const NavBox& b = in.Obstacles[i];
    if (!b.Center.IsFinite() || !b.Rotation.IsFinite()) return "obstacle " + std::to_string(i) + " is not placed at a finite point";
    // An edge of exactly 0 passes, so a flat box is accepted.
    if (!b.Size.IsFinite() || b.Size.x < 0 || b.Size.y < 0 || b.Size.z < 0) {
      return "obstacle " + std::to_string(i) + " has a negative or non-finite size";
    }
  }
  return std::nullopt;
}

}  // namespace hg
