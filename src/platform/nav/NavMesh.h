#pragma once
// The level's walkable surface baked with Recast from ground triangles and
// box obstacles, in square tiles, ready for Detour path queries; a change of
// obstacles rebakes only the tiles it touches. Which parts of the surface
// are joined to each other is worked out once at the bake, so reachability
// answers cost no path search.
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Result.h"
#include "platform/nav/NavBuildInput.h"
#include "platform/nav/NavPath.h"

namespace hg {

class NavMesh {
 public:
  /// Bakes `input`; a failure says which input is wrong or why nothing is walkable.
  static Result<NavMesh> Bake(const NavBuildInput& input);

  NavMesh(NavMesh&&) noexcept;
  NavMesh& operator=(NavMesh&&) noexcept;
  ~NavMesh();

  /// The surface point nearest to `p`, however far; nullopt when `p` is not finite.
  std::optional<Vec3> NearestPoint(Vec3 p) const;
  /// True when the surface points nearest to `from` and `to` are joined by a complete path.
  bool IsReachable(Vec3 from, Vec3 to) const;
  /// Shortest corner path between the surface points nearest to `from` and
  /// `to`; Partial when `to` cannot be reached (the path then ends as near as
  /// possible), Invalid when either point is not finite.
  NavPath FindPath(Vec3 from, Vec3 to) const;

  /// The tiles (indices) a change of `box` touches, its neighbours' borders included.
  std::vector<int> TilesUnder(const NavBox& box) const;
  /// Bakes the tiles again from `input` (the whole level's ground and
  /// obstacles); agents' paths through them are then invalid and replanned.
  /// A failure names the step; the tiles baked so far stay.
  Result<void> RebuildTiles(const NavBuildInput& input, const std::vector<int>& tiles);
  /// Tiles of the ground, baked or empty.
  int TileCount() const;

  /// Number of surface polygons (at least 1).
  int PolygonCount() const;
  /// Number of separate walkable pieces (pieces with no way between them).
  int IslandCount() const;
  /// The settings the surface was baked with (CellHeight filled in).
  const NavBakeSettings& Settings() const;

 private:
  friend struct NavMeshAccess;
  struct Impl;
  explicit NavMesh(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace hg
