/*
 * Turns ground triangles and obstacle boxes into one packed Detour tile by running the Recast
 * steps in sequence. Build widens the tile by a border, keeps the boxes that reach into it,
 * rasterizes ground and boxes into a height field, fills the boxes' insides, and refines the
 * result into regions, contours, polygons and packed data. Each stage reads what an earlier one
 * produced, so the order is fixed. A tile without walkable ground is a success that carries no
 * data. No state is kept between calls.
 */
#include "platform/nav/NavTileBuilder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace hg {
namespace {

// One deleter serves all the Recast types used here, with overload resolution picking the matching
// free function. A further Recast type needs its own overload before RecastPtr can hold it.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

// Collects Recast's error lines so a failed step can say why.
class BakeContext final : public rcContext {
 public:
  // Logging must be on, or rcContext drops messages before doLog sees them.
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string Errors() const { return errors_.empty() ? std::string("no detail given") : errors_; }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors_.empty()) errors_ += "; ";
    // A negative length would become a huge size_t, so it is raised to 0 first.
    errors_.append(msg, static_cast<size_t>(std::max(0, len)));
  }

 private:
  std::string errors_;
};

void PushVertex(std::vector<float>& out, Vec3 v) {
  out.push_back(v.x);
  out.push_back(v.y);
  out.push_back(v.z);
}

// Ground triangles are walkable where they are flat enough, whatever their
// winding; obstacle boxes are solid and never walkable, so even their tops
// stay out of the surface.
void GatherTriangles(const NavBuildInput& in, const NavBakeSettings& s, std::vector<float>& verts, std::vector<int>& tris,
                     std::vector<unsigned char>& areas) {
  for (Vec3 v : in.GroundVertices) PushVertex(verts, v);
  // A triangle is flat enough when the upward part of its unit normal reaches the cosine of the
  // slope limit. With MaxSlope 45, minUp is about 0.707: a normal of (0, 2, 1) gives 2 / 2.236 =
  // 0.894 and passes, while (0, 1, 2) gives 0.447 and does not.
  const float minUp = std::cos(s.MaxSlope * 3.14159265f / 180.f);
  // The t + 2 test leaves out an incomplete triple at the end. The indices are not checked here
  // and must point into GroundVertices.
  for (size_t t = 0; t + 2 < in.GroundTriangles.size(); t += 3) {
    Vec3 a = in.GroundVertices[in.GroundTriangles[t]];
    Vec3 b = in.GroundVertices[in.GroundTriangles[t + 1]];
    Vec3 c = in.GroundVertices[in.GroundTriangles[t + 2]];
    Vec3 n = (b - a).Cross(c - a);
    float len = n.Length();
    // Skipping here also keeps the division by len away from zero, and it comes before both pushes
    // so that areas keeps one entry per three indices. Build passes areas.size() as the triangle
    // count.
    if (len <= 1e-12f) continue;  // degenerate: covers nothing
    for (int k = 0; k < 3; ++k) tris.push_back(in.GroundTriangles[t + k]);
    areas.push_back(std::fabs(n.y) / len >= minUp ? RC_WALKABLE_AREA : RC_NULL_AREA);
  }
  // Indices into corners below: 0 to 3 go round the bottom and 4 to 7 round the top, with 4 above
  // 0. Two triangles for each of six faces make the 12 areas pushed per box, so this table and the
  // corner order must change together.
  static constexpr int kBoxTris[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                       1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
  for (const NavBox& box : in.Obstacles) {
    Vec3 h = box.Size * 0.5f;
    Quat r = box.Rotation.Normalized();
    // Read before the corners are added, since it is the index the first of them will get: with
    // 300 floats in verts, the box's corners become vertices 100 to 107.
    int base = static_cast<int>(verts.size() / 3);
    const Vec3 corners[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
                             {-h.x, h.y, -h.z},  {h.x, h.y, -h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    for (Vec3 c : corners) PushVertex(verts, box.Center + r * c);
    for (int i : kBoxTris) tris.push_back(base + i);
    for (int i = 0; i < 12; ++i) areas.push_back(RC_NULL_AREA);
  }
}

// Recast rasterizes surfaces, not solids: a box's faces alone would leave the
// ground inside a tall house walkable (a sealed island of its own). Each
// column of cells inside a box is therefore filled from the box's bottom to
// its top, which merges with the ground there into one unwalkable span.
void FillObstacleColumns(rcContext& ctx, const NavBuildInput& in, const rcConfig& cfg, rcHeightfield& solid) {
  for (const NavBox& box : in.Obstacles) {
    const Vec3 h = box.Size * 0.5f;
    const Quat r = box.Rotation.Normalized();
    const Vec3 axes[3] = {r * Vec3::Right(), r * Vec3::Up(), r * Vec3::Forward()};
    const float half[3] = {h.x, h.y, h.z};
    float minX = box.Center.x, maxX = box.Center.x, minZ = box.Center.z, maxZ = box.Center.z;
    for (int i = 0; i < 8; ++i) {
      // The three low bits of i choose the sign along each axis, so 0 to 7 visit every corner; i =
      // 5 takes +x, -y and +z.
      Vec3 c = box.Center + axes[0] * (i & 1 ? h.x : -h.x) + axes[1] * (i & 2 ? h.y : -h.y) + axes[2] * (i & 4 ? h.z : -h.z);
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
      minZ = std::min(minZ, c.z);
      maxZ = std::max(maxZ, c.z);
    }
    // The range is clamped to the grid. A box wholly beside the grid ends up with its first cell
    // after its last, and the loops below do not run.
    const int x0 = std::max(0, static_cast<int>(std::floor((minX - cfg.bmin[0]) / cfg.cs)));
    const int x1 = std::min(cfg.width - 1, static_cast<int>(std::floor((maxX - cfg.bmin[0]) / cfg.cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((minZ - cfg.bmin[2]) / cfg.cs)));
    const int z1 = std::min(cfg.height - 1, static_cast<int>(std::floor((maxZ - cfg.bmin[2]) / cfg.cs)));
    for (int z = z0; z <= z1; ++z) {
      for (int x = x0; x <= x1; ++x) {
        // The vertical line through the cell centre meets the box where it
        // lies within every pair of faces.
        const float dx = cfg.bmin[0] + (x + 0.5f) * cfg.cs - box.Center.x;
        const float dz = cfg.bmin[2] + (z + 0.5f) * cfg.cs - box.Center.z;
        float lo = -std::numeric_limits<float>::max();
        float hi = std::numeric_limits<float>::max();
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
          // A point at height t above the box's centre on this line has the coordinate flat +
          // axes[k].y * t along axis k, and it is between the two faces while that stays within
          // half[k] of zero.
          const float flat = axes[k].x * dx + axes[k].z * dz;
          // The axis is level, so moving up or down the line does not change the coordinate: the
          // whole line is between these faces or none of it is. Dividing by axes[k].y would also
          // blow up here.
          if (std::fabs(axes[k].y) < 1e-6f) {
            inside = std::fabs(flat) <= half[k];
            continue;
          }
          // Heights at which the line crosses the two faces. An axis pointing down swaps them,
          // hence the min and max below. An upright box with half height 1 gives a = -1 and b = 1;
          // the three axes narrow lo and hi to the stretch inside all the faces.
          float a = (-half[k] - flat) / axes[k].y;
          float b = (half[k] - flat) / axes[k].y;
          lo = std::max(lo, std::min(a, b));
          hi = std::min(hi, std::max(a, b));
          inside = lo <= hi;
        }
        if (!inside) continue;
        // lo and hi are offsets from the box's centre, and spans count from the grid's floor. Both
        // are finite by now, because three perpendicular unit axes cannot all be level.
        const float bottom = box.Center.y + lo - cfg.bmin[1];
        const float top = box.Center.y + hi - cfg.bmin[1];
        if (top < 0 || bottom > cfg.bmax[1] - cfg.bmin[1]) continue;
        // Rounding outwards covers every cell the box touches: with ch 0.2, a bottom of 0.5 and a
        // top of 1.1 give cells 2 to 6. The lower limit smin + 1 keeps a very thin box one cell
        // high, and smin stops one short of the maximum to leave room for that.
        const int smin = std::clamp(static_cast<int>(std::floor(bottom / cfg.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
        const int smax = std::clamp(static_cast<int>(std::ceil(top / cfg.ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
        rcAddSpan(&ctx, solid, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), RC_NULL_AREA,
                  cfg.walkableClimb);
      }
    }
  }
}

}  // namespace

float NavTileBuilder::TileWorld(const rcConfig& cfg) { return static_cast<float>(kTileCells) * cfg.cs; }

// Erosion treats the grid's outer edge as a wall and eats walkableRadius cells inwards from it.
// The border is wider than that, so the loss stays outside the tile's own cells. A radius of 2
// cells gives a border of 5.
int NavTileBuilder::BorderCells(const rcConfig& cfg) { return cfg.walkableRadius + 3; }

// Turns all eight corners and takes their extremes, so a tilted box gets its full footprint. Build
// and NavTileGrid::TilesUnder both rely on it, which keeps the tiles chosen for a rebake in line
// with the boxes a bake picks up.
void NavTileBuilder::FlatBounds(const NavBox& box, float& minX, float& maxX, float& minZ, float& maxZ) {
  const Vec3 h = box.Size * 0.5f;
  const Quat r = box.Rotation.Normalized();
  minX = maxX = box.Center.x;
  minZ = maxZ = box.Center.z;
  for (int i = 0; i < 8; ++i) {
    Vec3 c = box.Center + r * Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minZ = std::min(minZ, c.z);
    maxZ = std::max(maxZ, c.z);
  }
}

// One tile of the surface: the cells of tile (tx, tz) and a border around
// them, so the tile's edges agree with its neighbours'.
Result<NavTileBuilder::Tile> NavTileBuilder::Build(const NavBuildInput& in, const NavBakeSettings& s, const rcConfig& whole, int tx,
                                                   int tz) {
  // Only the horizontal extent changes below. The vertical bounds stay those of the whole ground,
  // so all tiles round heights to the same levels and can meet at their edges.
  rcConfig cfg = whole;
  cfg.tileSize = kTileCells;
  cfg.borderSize = BorderCells(whole);
  cfg.width = cfg.height = kTileCells + 2 * cfg.borderSize;
  const float tw = TileWorld(whole);
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  // With cs 0.3, a border of 5 and the ground starting at 0, tile 1 runs from 9.6 - 1.5 = 8.1 to
  // 19.2 + 1.5 = 20.7, which is 12.6 or exactly the 42 cells of cfg.width.
  cfg.bmin[0] = whole.bmin[0] + static_cast<float>(tx) * tw - pad;
  cfg.bmin[2] = whole.bmin[2] + static_cast<float>(tz) * tw - pad;
  cfg.bmax[0] = whole.bmin[0] + static_cast<float>(tx + 1) * tw + pad;
  cfg.bmax[2] = whole.bmin[2] + static_cast<float>(tz + 1) * tw + pad;

  // Only the obstacles reaching into the tile (with its border) count here.
  NavBuildInput local;
  local.GroundVertices = in.GroundVertices;
  local.GroundTriangles = in.GroundTriangles;
  for (const NavBox& box : in.Obstacles) {
    float minX, maxX, minZ, maxZ;
    FlatBounds(box, minX, maxX, minZ, maxZ);
    // The comparisons are strict, so a box that just touches the padded edge is kept.
    if (maxX < cfg.bmin[0] || minX > cfg.bmax[0] || maxZ < cfg.bmin[2] || minZ > cfg.bmax[2]) continue;
    local.Obstacles.push_back(box);
  }

  BakeContext ctx;
  // Reads ctx when called, so it reports the errors logged up to that moment.
  auto stepFailed = [&](const char* step) -> Result<Tile> {
    return Fail(std::string("Recast could not ") + step + ": " + ctx.Errors());
  };
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    return stepFailed("create the height field");
  }
  {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    GatherTriangles(local, s, verts, tris, areas);
    if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
      return stepFailed("rasterize the ground and obstacles");
    }
  }
  // Has to run before the filters, which judge standing room and ledges from the finished columns.
  FillObstacleColumns(ctx, local, cfg, *solid);
  // This filter can make spans walkable again, while the two after it only take walkability away,
  // so it goes first.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return stepFailed("build the compact height field");
  }
  solid.reset();
  // Shrinking the area before regions are formed lets path queries treat the agent as a point: its
  // centre may go anywhere on the polygons.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return stepFailed("keep the agent radius off the edges");
  // rcBuildRegions grows its regions from this distance field and needs it built first.
  if (!rcBuildDistanceField(&ctx, *chf)) return stepFailed("build the distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return stepFailed("build the regions");

  RecastPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    return stepFailed("trace the region contours");
  }
  if (cset->nconts == 0) return Tile{};
  RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return stepFailed("build the polygon mesh");
  if (pmesh->npolys == 0) return Tile{};
  RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    return stepFailed("build the height detail");
  }
  chf.reset();
  cset.reset();
  // Recast and Detour index a tile's corners with 16 bits. Checking here gives a message with a
  // remedy before dtCreateNavMeshData would just return false.
  if (pmesh->nverts >= 0xffff) {
    return Fail("a navigation tile has " + std::to_string(pmesh->nverts) + " corners, more than it holds; use a larger cell size");
  }
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params;
  // Zeroing leaves the off-mesh connections and the user id empty; dtCreateNavMeshData reads those
  // fields too.
  std::memset(&params, 0, sizeof params);
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes the agent's measures in world units, so they come from the settings and not from
  // cfg, where they are counted in cells.
  params.walkableHeight = s.AgentHeight;
  params.walkableRadius = s.AgentRadius;
  params.walkableClimb = s.MaxClimb;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  // The mesh's own bounds are used because rcBuildContours has already trimmed the border off
  // them; cfg.bmin and cfg.bmax still include it.
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  Tile out;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    return Fail("Detour could not pack a navigation tile (" + std::to_string(pmesh->npolys) + " polygons)");
  }
  // The caller now owns out.data; Tile has no destructor to free it.
  return out;
}

}  // namespace hg
