/*
 * Lays a grid of tiles over the ground and keeps a Detour mesh filled from it. Plan turns the
 * settings into one Recast configuration for the whole ground, and every later call derives its
 * tile positions from that, so bakes and rebakes line up. A mesh goes through InitMesh before
 * AddTile or RebuildTile can put tiles into it. After a box changes, TilesUnder gives the indices
 * to hand to RebuildTile, numbered row by row along x.
 */
#include "platform/nav/NavTileGrid.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/nav/NavBakeCheck.h"
#include "platform/nav/NavTileBuilder.h"

namespace hg {
namespace {

// A solo bake allocates one column pointer per cell; keep it within tens of megabytes.
constexpr long long kMaxCells = 4096LL * 4096LL;

}  // namespace

NavTileGrid::NavTileGrid() : cfg_(std::make_unique<rcConfig>()) {}
// The moves and the destructor are defined here because unique_ptr needs the complete rcConfig,
// which the header only declares. A grid that was moved from has no cfg_ and must not be asked for
// anything that reads it.
NavTileGrid::NavTileGrid(NavTileGrid&&) noexcept = default;
NavTileGrid& NavTileGrid::operator=(NavTileGrid&&) noexcept = default;
NavTileGrid::~NavTileGrid() = default;

const float* NavTileGrid::Min() const { return cfg_->bmin; }
const float* NavTileGrid::Max() const { return cfg_->bmax; }

Result<NavTileGrid> NavTileGrid::Plan(const NavBuildInput& in, const NavBakeSettings& s) {
  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.CellSize;
  cfg.ch = s.CellHeight;
  cfg.walkableSlopeAngle = s.MaxSlope;
  // Each rounding errs towards the more demanding agent: height and radius go up, climb goes down.
  // With ch 0.25, a height of 1.8 becomes 8 cells and a climb of 0.4 becomes 1; with cs 0.3, a
  // radius of 0.5 becomes 2.
  cfg.walkableHeight = std::max(1, static_cast<int>(std::ceil(s.AgentHeight / cfg.ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.MaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region sizes are in cells: with cs 0.25, 64 cells cover 4 square metres.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  // Detour's limit for corners per polygon; dtCreateNavMeshData refuses more.
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  // The ground alone decides the extent; obstacles outside it are clipped.
  Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 hi = -lo;
  // Going through the triangles keeps vertices that no triangle uses from widening the extent.
  for (int i : in.GroundTriangles) {
    Vec3 v = in.GroundVertices[i];
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  cfg.bmin[0] = lo.x;
  // Recast puts a surface on top of the cell it falls in; with the ground
  // just under a cell boundary the surface lies on the ground, not one cell
  // height above it.
  cfg.bmin[1] = lo.y - 2 * cfg.ch + 0.01f * cfg.ch;
  cfg.bmin[2] = lo.z;
  cfg.bmax[0] = hi.x;
  cfg.bmax[1] = hi.y + s.AgentHeight + s.MaxClimb + 1;
  cfg.bmax[2] = hi.z;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  if (cfg.width <= 0 || cfg.height <= 0) return Fail("the ground has no extent: its triangles lie on one line");
  // The product is taken as long long because it can overflow an int.
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
    return Fail("the ground spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells of " + NavBakeCheck::Number(cfg.cs) +
                " m, more than one bake allows; use a larger cell size");
  }

  NavTileGrid grid;
  *grid.cfg_ = cfg;
  grid.settings_ = s;
  // Rounds up so a partial tile still counts: 100 cells give 131 / 32 = 4 tiles, the last with 4
  // cells of ground.
  grid.tilesX_ = (cfg.width + NavTileBuilder::kTileCells - 1) / NavTileBuilder::kTileCells;
  grid.tilesZ_ = (cfg.height + NavTileBuilder::kTileCells - 1) / NavTileBuilder::kTileCells;
  return grid;
}

bool NavTileGrid::InitMesh(dtNavMesh& mesh) const {
  const rcConfig& cfg = *cfg_;
  // Polygon references hold the tile and the polygon in 22 bits together.
  const int tiles = TileCount();
  // Finds the smallest power of two that holds all tiles and leaves the remaining bits to
  // polygons. 100 tiles take 7 bits, so there is room for 128 tiles of up to 32768 polygons each.
  int tileBits = 0;
  while ((1 << tileBits) < tiles) ++tileBits;
  dtNavMeshParams np;
  std::memset(&np, 0, sizeof np);
  rcVcopy(np.orig, cfg.bmin);
  np.tileWidth = np.tileHeight = NavTileBuilder::TileWorld(cfg);
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << (22 - tileBits);
  return !dtStatusFailed(mesh.init(&np));
}

Result<bool> NavTileGrid::AddTile(dtNavMesh& mesh, const NavBuildInput& in, int tx, int tz) const {
  auto tile = NavTileBuilder::Build(in, settings_, *cfg_, tx, tz);
  if (!tile) return Fail(tile.Error());
  if (!tile.Value().data) return false;
  // With DT_TILE_FREE_DATA the mesh owns the data once the tile is added.
  if (dtStatusFailed(mesh.addTile(tile.Value().data, tile.Value().size, DT_TILE_FREE_DATA, 0, nullptr))) {
    // A refused tile still belongs to the caller, so it is freed here.
    dtFree(tile.Value().data);
    return Fail("Detour could not add navigation tile " + std::to_string(tx) + ", " + std::to_string(tz));
  }
  return true;
}

Result<bool> NavTileGrid::RebuildTile(dtNavMesh& mesh, const NavBuildInput& input, int t) const {
  const int tx = t % tilesX_, tz = t / tilesX_;
  // The old tile goes first because Detour does not add a tile where one already is. If the bake
  // then fails or finds nothing walkable, that place in the mesh stays empty.
  if (dtTileRef old = mesh.getTileRefAt(tx, tz, 0)) mesh.removeTile(old, nullptr, nullptr);
  return AddTile(mesh, input, tx, tz);
}

std::vector<int> NavTileGrid::TilesUnder(const NavBox& box) const {
  const rcConfig& cfg = *cfg_;
  float minX, maxX, minZ, maxZ;
  NavTileBuilder::FlatBounds(box, minX, maxX, minZ, maxZ);
  // A tile's border reaches into its neighbours: widen by it.
  const float pad = static_cast<float>(NavTileBuilder::BorderCells(cfg)) * cfg.cs;
  const float tw = NavTileBuilder::TileWorld(cfg);
  // Clamping sends a box beyond the ground to the nearest edge tiles. With tiles of 9.6 and a pad
  // of 1.5, a box from 8 to 9 widens to 6.5 to 10.5 and touches tiles 0 and 1.
  auto tileOf = [&](float v, float origin, int count) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / tw)), 0, count - 1);
  };
  std::vector<int> out;
  // Converting a NaN or infinite position to int in tileOf would be undefined, so such a box
  // touches no tiles.
  if (!box.Center.IsFinite()) return out;
  for (int tz = tileOf(minZ - pad, cfg.bmin[2], tilesZ_); tz <= tileOf(maxZ + pad, cfg.bmin[2], tilesZ_); ++tz) {
    for (int tx = tileOf(minX - pad, cfg.bmin[0], tilesX_); tx <= tileOf(maxX + pad, cfg.bmin[0], tilesX_); ++tx) {
      out.push_back(tz * tilesX_ + tx);
    }
  }
  return out;
}

}  // namespace hg
