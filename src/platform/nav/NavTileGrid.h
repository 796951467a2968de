#pragma once
// The ground's extent cut into square tiles: the Recast settings of the
// whole ground, which tiles there are, which of them a box touches, and the
// baking of a tile into the Detour mesh (anew or again).
#include <memory>
#include <vector>

#include "platform/scene/Result.h"
#include "platform/nav/NavBuildInput.h"

class dtNavMesh;
struct rcConfig;

namespace hg {

class NavTileGrid {
 public:
  /// The grid over the ground of `input`, for `settings` (checked, with the
  /// cell height filled in); a failure says why the ground cannot be tiled.
  static Result<NavTileGrid> Plan(const NavBuildInput& input, const NavBakeSettings& settings);

  NavTileGrid(NavTileGrid&&) noexcept;
  NavTileGrid& operator=(NavTileGrid&&) noexcept;
  ~NavTileGrid();

  /// Tiles along x and along z, and in all.
  int TilesX() const { return tilesX_; }
  int TilesZ() const { return tilesZ_; }
  int TileCount() const { return tilesX_ * tilesZ_; }
  /// The corners of the box the ground's cells fill (x, y, z each).
  const float* Min() const;
  const float* Max() const;

  /// Sets `mesh` up to hold the grid's tiles; false when Detour refuses.
  bool InitMesh(dtNavMesh& mesh) const;
  /// Bakes tile (tx, tz) from `input` into `mesh`; false when nothing there
  /// is walkable, a failure naming the step that failed.
  Result<bool> AddTile(dtNavMesh& mesh, const NavBuildInput& input, int tx, int tz) const;
  /// Takes tile `tile` (an index) out of `mesh` and bakes it again from `input`.
  Result<bool> RebuildTile(dtNavMesh& mesh, const NavBuildInput& input, int tile) const;
  /// The tiles (indices) a change of `box` touches, its neighbours' borders included.
  std::vector<int> TilesUnder(const NavBox& box) const;

 private:
  NavTileGrid();
  std::unique_ptr<rcConfig> cfg_;  // of the whole ground
  NavBakeSettings settings_;
  int tilesX_ = 0;
  int tilesZ_ = 0;
};

}  // namespace hg
