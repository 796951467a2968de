#pragma once
// One square tile of the surface baked with Recast: the ground and the
// obstacles reaching into the tile are rasterized into cells, filtered for
// what an agent can stand on, and turned into polygons Detour can add to its
// mesh. Each tile is baked with a border of cells around it, so its edges
// agree with its neighbours'.
#include "platform/scene/Result.h"
#include "platform/nav/NavBuildInput.h"

struct rcConfig;

namespace hg {

class NavTileBuilder {
 public:
  /// Cells on a side of a tile. Small tiles, because a new obstacle rebakes
  /// only the tiles it touches, and no single bake holds the whole forest
  /// (Recast's polygon building grows much faster than linearly with the
  /// obstacles in one tile).
  static constexpr int kTileCells = 32;

  /// The flag every walkable polygon carries (what a query filter includes).
  static constexpr unsigned short kWalkFlag = 1;

  /// A baked tile as Detour takes it (freed with dtFree unless a mesh takes it);
  /// data is nullptr when nothing in the tile is walkable.
  struct Tile {
    unsigned char* data = nullptr;
    int size = 0;
  };

  /// Bakes tile (tx, tz) of the ground that `whole` covers, from `input` and
  /// `settings`; a failure names the step that failed.
  static Result<Tile> Build(const NavBuildInput& input, const NavBakeSettings& settings, const rcConfig& whole, int tx, int tz);
  /// A tile's side in metres.
  static float TileWorld(const rcConfig& whole);
  /// Cells baked around a tile on each side so its edges agree with its
  /// neighbours' (an agent's radius and a few more).
  static int BorderCells(const rcConfig& whole);
  /// The extent of `box` on the ground plane.
  static void FlatBounds(const NavBox& box, float& minX, float& maxX, float& minZ, float& maxZ);
};

}  // namespace hg
