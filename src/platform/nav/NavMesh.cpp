#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/nav/NavMeshAccess.h"

namespace hg {
namespace {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavMeshAccess hands polygon references around as unsigned int");

// Every polygon carries this flag; the default query filter accepts it.
constexpr unsigned short kWalkFlag = 1;
// A solo bake allocates one column pointer per cell; keep it within tens of megabytes.
constexpr long long kMaxCells = 4096LL * 4096LL;
constexpr int kQueryNodes = 4096;
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastFree>;

struct DetourFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

// Collects Recast's error lines so a failed step can say why.
class BakeContext final : public rcContext {
 public:
  BakeContext() : rcContext(true) { enableTimer(false); }
  std::string Errors() const { return errors_.empty() ? std::string("no detail given") : errors_; }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors_.empty()) errors_ += "; ";
    errors_.append(msg, static_cast<size_t>(std::max(0, len)));
  }

 private:
  std::string errors_;
};

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

bool Finite(float v) { return std::isfinite(v); }

std::optional<std::string> CheckSettings(const NavBakeSettings& s) {
  if (!Finite(s.CellSize) || s.CellSize <= 0) return "the cell size must be a positive number of metres (got " + Num(s.CellSize) + ")";
  if (!Finite(s.CellHeight) || s.CellHeight < 0) return "the cell height must be 0 or a positive number of metres (got " + Num(s.CellHeight) + ")";
  if (!Finite(s.AgentRadius) || s.AgentRadius < 0) return "the agent radius must be 0 or more metres (got " + Num(s.AgentRadius) + ")";
  if (!Finite(s.AgentHeight) || s.AgentHeight <= 0) return "the agent height must be a positive number of metres (got " + Num(s.AgentHeight) + ")";
  if (!Finite(s.MaxClimb) || s.MaxClimb < 0) return "the highest step must be 0 or more metres (got " + Num(s.MaxClimb) + ")";
  if (!Finite(s.MaxSlope) || s.MaxSlope <= 0 || s.MaxSlope >= 90) return "the steepest slope must lie between 0 and 90 degrees (got " + Num(s.MaxSlope) + ")";
  return std::nullopt;
}

std::optional<std::string> CheckGeometry(const NavBuildInput& in) {
  const auto& verts = in.GroundVertices;
  const auto& tris = in.GroundTriangles;
  if (tris.empty()) return std::string("there is no walkable ground: the input has no ground triangle");
  if (tris.size() % 3 != 0) return "the ground triangle list holds " + std::to_string(tris.size()) + " indices, not a multiple of 3";
  for (size_t i = 0; i < verts.size(); ++i) {
    if (!verts[i].IsFinite()) return "ground vertex " + std::to_string(i) + " is not a finite point";
  }
  for (size_t i = 0; i < tris.size(); ++i) {
    if (tris[i] < 0 || static_cast<size_t>(tris[i]) >= verts.size()) {
      return "ground triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(tris[i]) + " but there are " +
             std::to_string(verts.size()) + " vertices";
    }
  }
  for (size_t i = 0; i < in.Obstacles.size(); ++i) {
    const NavBox& b = in.Obstacles[i];
    if (!b.Center.IsFinite() || !b.Rotation.IsFinite()) return "obstacle " + std::to_string(i) + " is not placed at a finite point";
    if (!b.Size.IsFinite() || b.Size.x < 0 || b.Size.y < 0 || b.Size.z < 0) {
      return "obstacle " + std::to_string(i) + " has a negative or non-finite size";
    }
  }
  return std::nullopt;
}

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
  const float minUp = std::cos(s.MaxSlope * 3.14159265f / 180.f);
  for (size_t t = 0; t + 2 < in.GroundTriangles.size(); t += 3) {
    Vec3 a = in.GroundVertices[in.GroundTriangles[t]];
    Vec3 b = in.GroundVertices[in.GroundTriangles[t + 1]];
    Vec3 c = in.GroundVertices[in.GroundTriangles[t + 2]];
    Vec3 n = (b - a).Cross(c - a);
    float len = n.Length();
    if (len <= 1e-12f) continue;  // degenerate: covers nothing
    for (int k = 0; k < 3; ++k) tris.push_back(in.GroundTriangles[t + k]);
    areas.push_back(std::fabs(n.y) / len >= minUp ? RC_WALKABLE_AREA : RC_NULL_AREA);
  }
  static constexpr int kBoxTris[36] = {0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1,
                                       1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3, 3, 7, 4, 3, 4, 0};
  for (const NavBox& box : in.Obstacles) {
    Vec3 h = box.Size * 0.5f;
    Quat r = box.Rotation.Normalized();
    int base = static_cast<int>(verts.size() / 3);
    const Vec3 corners[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z},
                             {-h.x, h.y, -h.z},  {h.x, h.y, -h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    for (Vec3 c : corners) PushVertex(verts, box.Center + r * c);
    for (int i : kBoxTris) tris.push_back(base + i);
    for (int i = 0; i < 12; ++i) areas.push_back(RC_NULL_AREA);
  }
}

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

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
      Vec3 c = box.Center + axes[0] * (i & 1 ? h.x : -h.x) + axes[1] * (i & 2 ? h.y : -h.y) + axes[2] * (i & 4 ? h.z : -h.z);
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
      minZ = std::min(minZ, c.z);
      maxZ = std::max(maxZ, c.z);
    }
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
          const float flat = axes[k].x * dx + axes[k].z * dz;
          if (std::fabs(axes[k].y) < 1e-6f) {
            inside = std::fabs(flat) <= half[k];
            continue;
          }
          float a = (-half[k] - flat) / axes[k].y;
          float b = (half[k] - flat) / axes[k].y;
          lo = std::max(lo, std::min(a, b));
          hi = std::min(hi, std::max(a, b));
          inside = lo <= hi;
        }
        if (!inside) continue;
        const float bottom = box.Center.y + lo - cfg.bmin[1];
        const float top = box.Center.y + hi - cfg.bmin[1];
        if (top < 0 || bottom > cfg.bmax[1] - cfg.bmin[1]) continue;
        const int smin = std::clamp(static_cast<int>(std::floor(bottom / cfg.ch)), 0, RC_SPAN_MAX_HEIGHT - 1);
        const int smax = std::clamp(static_cast<int>(std::ceil(top / cfg.ch)), smin + 1, RC_SPAN_MAX_HEIGHT);
        rcAddSpan(&ctx, solid, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax), RC_NULL_AREA,
                  cfg.walkableClimb);
      }
    }
  }
}

}  // namespace

struct NavMesh::Impl {
  std::unique_ptr<dtNavMesh, DetourFree> mesh;
  rcConfig cfg;  // of the whole ground
  int tilesX = 0;
  int tilesZ = 0;
  std::unique_ptr<dtNavMeshQuery, DetourFree> query;
  dtQueryFilter filter;
  NavBakeSettings settings;
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
  std::vector<int> tileBase;  // first polygon index of each tile
  std::vector<int> island;    // per polygon index
  int polyCount = 0;
  int islandCount = 0;

  int IndexOf(dtPolyRef ref) const {
    if (!ref || !mesh->isValidPolyRef(ref)) return -1;
    unsigned int salt = 0, it = 0, ip = 0;
    mesh->decodePolyId(ref, salt, it, ip);
    if (it >= tileBase.size() || tileBase[it] < 0) return -1;
    return tileBase[it] + static_cast<int>(ip);
  }

  // Flood-fills the polygon links: two polygons share an island exactly when
  // some path joins them.
  void FindIslands() {
    const dtNavMesh& m = *mesh;
    tileBase.assign(static_cast<size_t>(m.getMaxTiles()), -1);
    polyCount = 0;
    for (int t = 0; t < m.getMaxTiles(); ++t) {
      const dtMeshTile* tile = m.getTile(t);
      if (!tile || !tile->header) continue;
      tileBase[t] = polyCount;
      polyCount += tile->header->polyCount;
    }
    island.assign(static_cast<size_t>(polyCount), -1);
    islandCount = 0;
    std::vector<dtPolyRef> stack;
    for (int t = 0; t < m.getMaxTiles(); ++t) {
      const dtMeshTile* tile = m.getTile(t);
      if (!tile || !tile->header) continue;
      for (int p = 0; p < tile->header->polyCount; ++p) {
        if (island[tileBase[t] + p] >= 0) continue;
        const int id = islandCount++;
        island[tileBase[t] + p] = id;
        stack.push_back(m.getPolyRefBase(tile) | static_cast<dtPolyRef>(p));
        while (!stack.empty()) {
          dtPolyRef ref = stack.back();
          stack.pop_back();
          const dtMeshTile* rt = nullptr;
          const dtPoly* poly = nullptr;
          m.getTileAndPolyByRefUnsafe(ref, &rt, &poly);
          for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = rt->links[k].next) {
            int n = IndexOf(rt->links[k].ref);
            if (n < 0 || island[n] >= 0) continue;
            island[n] = id;
            stack.push_back(rt->links[k].ref);
          }
        }
      }
    }
  }

  // Bakes tile (tx, tz) into the mesh; false when nothing there is walkable.
  Result<bool> AddTile(const NavBuildInput& in, int tx, int tz);

  NavMeshAccess::Hit Nearest(Vec3 p) const {
    if (!p.IsFinite()) return {};
    const float center[3] = {p.x, p.y, p.z};
    // No point of the surface lies farther than this from p.
    float outside = 0;
    for (int i = 0; i < 3; ++i) {
      float c = center[i] < bmin[i] ? bmin[i] - center[i] : (center[i] > bmax[i] ? center[i] - bmax[i] : 0);
      outside += c * c;
    }
    float diag = std::sqrt(dtVdistSqr(bmin, bmax));
    const float farthest = std::sqrt(outside) + diag + 1;
    float r = std::max(1.f, settings.CellSize * 4);
    for (;;) {
      const float ext[3] = {r, r, r};
      dtPolyRef ref = 0;
      float nearest[3];
      // Detour reports success with no polygon when none overlaps the box:
      // the reference is what tells.
      if (dtStatusSucceed(query->findNearestPoly(center, ext, &filter, &ref, nearest)) && ref) {
        float d = std::sqrt(dtVdistSqr(center, nearest));
        if (d <= r) return {ref, ToVec(nearest)};
        // A polygon found at a box corner may be beaten by one just outside
        // the box; one more search with that distance settles it.
        const float ext2[3] = {d * 1.01f, d * 1.01f, d * 1.01f};
        dtPolyRef ref2 = 0;
        float nearest2[3];
        if (dtStatusSucceed(query->findNearestPoly(center, ext2, &filter, &ref2, nearest2)) && ref2) {
          return {ref2, ToVec(nearest2)};
        }
        return {ref, ToVec(nearest)};
      }
      if (r >= farthest) return {};
      r = std::min(r * 4, farthest);
    }
  }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

namespace {

// Tiles of this many cells a side: a new obstacle rebakes only the tiles it
// touches, and no single bake holds the whole forest (Recast's polygon
// building grows much faster than linearly with the obstacles in one tile).
constexpr int kTileCells = 32;

float TileWorld(const rcConfig& cfg) { return static_cast<float>(kTileCells) * cfg.cs; }

// The box's extent on the ground plane.
void FlatBounds(const NavBox& box, float& minX, float& maxX, float& minZ, float& maxZ) {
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

struct TileData {
  unsigned char* data = nullptr;  // nullptr: nothing walkable in the tile
  int size = 0;
};

// One tile of the surface: the cells of tile (tx, tz) and a border around
// them, so the tile's edges agree with its neighbours'.
Result<TileData> BuildTile(const NavBuildInput& in, const NavBakeSettings& s, const rcConfig& whole, int tx, int tz) {
  rcConfig cfg = whole;
  cfg.tileSize = kTileCells;
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.height = kTileCells + 2 * cfg.borderSize;
  const float tw = TileWorld(whole);
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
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
    if (maxX < cfg.bmin[0] || minX > cfg.bmax[0] || maxZ < cfg.bmin[2] || minZ > cfg.bmax[2]) continue;
    local.Obstacles.push_back(box);
  }

  BakeContext ctx;
  auto stepFailed = [&](const char* step) -> Result<TileData> {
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
  FillObstacleColumns(ctx, local, cfg, *solid);
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
    return stepFailed("build the compact height field");
  }
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return stepFailed("keep the agent radius off the edges");
  if (!rcBuildDistanceField(&ctx, *chf)) return stepFailed("build the distance field");
  if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return stepFailed("build the regions");

  RecastPtr<rcContourSet> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
    return stepFailed("trace the region contours");
  }
  if (cset->nconts == 0) return TileData{};
  RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return stepFailed("build the polygon mesh");
  if (pmesh->npolys == 0) return TileData{};
  RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    return stepFailed("build the height detail");
  }
  chf.reset();
  cset.reset();
  if (pmesh->nverts >= 0xffff) {
    return Fail("a navigation tile has " + std::to_string(pmesh->nverts) + " corners, more than it holds; use a larger cell size");
  }
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params;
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
  params.walkableHeight = s.AgentHeight;
  params.walkableRadius = s.AgentRadius;
  params.walkableClimb = s.MaxClimb;
  params.tileX = tx;
  params.tileY = tz;
  params.tileLayer = 0;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  TileData out;
  if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
    return Fail("Detour could not pack a navigation tile (" + std::to_string(pmesh->npolys) + " polygons)");
  }
  return out;
}

}  // namespace

Result<NavMesh> NavMesh::Bake(const NavBuildInput& in) {
  NavBakeSettings s = in.Settings;
  if (auto e = CheckSettings(s)) return Fail(*e);
  if (auto e = CheckGeometry(in)) return Fail(*e);
  if (s.CellHeight == 0) s.CellHeight = s.CellSize * 0.5f;

  rcConfig cfg;
  std::memset(&cfg, 0, sizeof cfg);
  cfg.cs = s.CellSize;
  cfg.ch = s.CellHeight;
  cfg.walkableSlopeAngle = s.MaxSlope;
  cfg.walkableHeight = std::max(1, static_cast<int>(std::ceil(s.AgentHeight / cfg.ch)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.MaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.AgentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;

  // The ground alone decides the extent; obstacles outside it are clipped.
  Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 hi = -lo;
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
  if (static_cast<long long>(cfg.width) * cfg.height > kMaxCells) {
    return Fail("the ground spans " + std::to_string(cfg.width) + " x " + std::to_string(cfg.height) + " cells of " + Num(cfg.cs) +
                " m, more than one bake allows; use a larger cell size");
  }

  auto impl = std::make_unique<Impl>();
  impl->settings = s;
  impl->cfg = cfg;
  impl->tilesX = (cfg.width + kTileCells - 1) / kTileCells;
  impl->tilesZ = (cfg.height + kTileCells - 1) / kTileCells;
  impl->mesh.reset(dtAllocNavMesh());
  if (!impl->mesh) return Fail("Detour could not allocate the navigation mesh");
  // Polygon references hold the tile and the polygon in 22 bits together.
  const int tiles = impl->tilesX * impl->tilesZ;
  int tileBits = 0;
  while ((1 << tileBits) < tiles) ++tileBits;
  dtNavMeshParams np;
  std::memset(&np, 0, sizeof np);
  rcVcopy(np.orig, cfg.bmin);
  np.tileWidth = np.tileHeight = TileWorld(cfg);
  np.maxTiles = 1 << tileBits;
  np.maxPolys = 1 << (22 - tileBits);
  if (dtStatusFailed(impl->mesh->init(&np))) return Fail("Detour could not set up the navigation mesh");
  int built = 0;
  for (int tz = 0; tz < impl->tilesZ; ++tz) {
    for (int tx = 0; tx < impl->tilesX; ++tx) {
      auto added = impl->AddTile(in, tx, tz);
      if (!added) return Fail(added.Error());
      built += added.Value() ? 1 : 0;
    }
  }
  if (built == 0) {
    return Fail("nothing is walkable: the agent radius (" + Num(s.AgentRadius) + " m) or height (" + Num(s.AgentHeight) +
                " m) leaves no room on the ground, or obstacles cover it");
  }
  impl->query.reset(dtAllocNavMeshQuery());
  if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes))) {
    return Fail("Detour could not set up path queries");
  }
  impl->filter.setIncludeFlags(kWalkFlag);
  impl->filter.setExcludeFlags(0);
  rcVcopy(impl->bmin, cfg.bmin);
  rcVcopy(impl->bmax, cfg.bmax);
  impl->FindIslands();
  return NavMesh(std::move(impl));
}

std::vector<int> NavMesh::TilesUnder(const NavBox& box) const {
  const rcConfig& cfg = impl_->cfg;
  float minX, maxX, minZ, maxZ;
  FlatBounds(box, minX, maxX, minZ, maxZ);
  // A tile's border reaches into its neighbours: widen by it.
  const float pad = static_cast<float>(cfg.walkableRadius + 3) * cfg.cs;
  const float tw = TileWorld(cfg);
  auto tileOf = [&](float v, float origin, int count) {
    return std::clamp(static_cast<int>(std::floor((v - origin) / tw)), 0, count - 1);
  };
  std::vector<int> out;
  if (!box.Center.IsFinite()) return out;
  for (int tz = tileOf(minZ - pad, cfg.bmin[2], impl_->tilesZ); tz <= tileOf(maxZ + pad, cfg.bmin[2], impl_->tilesZ); ++tz) {
    for (int tx = tileOf(minX - pad, cfg.bmin[0], impl_->tilesX); tx <= tileOf(maxX + pad, cfg.bmin[0], impl_->tilesX); ++tx) {
      out.push_back(tz * impl_->tilesX + tx);
    }
  }
  return out;
}

Result<void> NavMesh::RebuildTiles(const NavBuildInput& input, const std::vector<int>& tiles) {
  for (int t : tiles) {
    const int tx = t % impl_->tilesX, tz = t / impl_->tilesX;
    if (dtTileRef old = impl_->mesh->getTileRefAt(tx, tz, 0)) impl_->mesh->removeTile(old, nullptr, nullptr);
    auto added = impl_->AddTile(input, tx, tz);
    if (!added) return Fail(added.Error());
  }
  impl_->FindIslands();
  return {};
}

int NavMesh::TileCount() const { return impl_->tilesX * impl_->tilesZ; }

NavMeshAccess::Hit NavMeshAccess::ClosestOnIsland(const NavMesh& mesh, int island, Vec3 p) {
  const NavMesh::Impl& m = *mesh.impl_;
  Hit best;
  if (island < 0 || !p.IsFinite()) return best;
  const float goal[3] = {p.x, p.y, p.z};
  float bestSqr = std::numeric_limits<float>::max();
  const dtNavMesh& nav = *m.mesh;
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    if (!tile || !tile->header || m.tileBase[t] < 0) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      if (m.island[m.tileBase[t] + i] != island) continue;
      const dtPolyRef ref = nav.getPolyRefBase(tile) | static_cast<dtPolyRef>(i);
      float c[3];
      if (dtStatusFailed(m.query->closestPointOnPoly(ref, goal, c, nullptr))) continue;
      const float d = dtVdistSqr(c, goal);
      if (d < bestSqr) {
        bestSqr = d;
        best = {ref, ToVec(c)};
      }
    }
  }
  return best;
}

Result<bool> NavMesh::Impl::AddTile(const NavBuildInput& in, int tx, int tz) {
  auto tile = BuildTile(in, settings, cfg, tx, tz);
  if (!tile) return Fail(tile.Error());
  if (!tile.Value().data) return false;
  // With DT_TILE_FREE_DATA the mesh owns the data once the tile is added.
  if (dtStatusFailed(mesh->addTile(tile.Value().data, tile.Value().size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(tile.Value().data);
    return Fail("Detour could not add navigation tile " + std::to_string(tx) + ", " + std::to_string(tz));
  }
  return true;
}

std::optional<Vec3> NavMesh::NearestPoint(Vec3 p) const {
  NavMeshAccess::Hit hit = impl_->Nearest(p);
  if (!hit.ref) return std::nullopt;
  return hit.point;
}

bool NavMesh::IsReachable(Vec3 from, Vec3 to) const {
  NavMeshAccess::Hit a = impl_->Nearest(from);
  NavMeshAccess::Hit b = impl_->Nearest(to);
  if (!a.ref || !b.ref) return false;
  int ia = impl_->IndexOf(a.ref);
  int ib = impl_->IndexOf(b.ref);
  return ia >= 0 && ib >= 0 && impl_->island[ia] == impl_->island[ib];
}

NavPath NavMesh::FindPath(Vec3 from, Vec3 to) const {
  NavPath out;
  NavMeshAccess::Hit a = impl_->Nearest(from);
  NavMeshAccess::Hit b = impl_->Nearest(to);
  if (!a.ref || !b.ref) return out;
  const float start[3] = {a.point.x, a.point.y, a.point.z};
  float end[3] = {b.point.x, b.point.y, b.point.z};
  std::vector<dtPolyRef> polys(kMaxPathPolys);
  int npolys = 0;
  dtNavMeshQuery& q = *impl_->query;
  if (dtStatusFailed(q.findPath(a.ref, b.ref, start, end, &impl_->filter, polys.data(), &npolys, kMaxPathPolys)) || npolys == 0) {
    return out;
  }
  const bool reached = polys[npolys - 1] == b.ref;
  if (!reached) {
    // The search stopped at the polygon nearest to the goal; end inside it.
    float closest[3];
    if (dtStatusSucceed(q.closestPointOnPoly(polys[npolys - 1], end, closest, nullptr))) dtVcopy(end, closest);
  }
  std::vector<float> corners(kMaxCorners * 3);
  int ncorners = 0;
  if (dtStatusFailed(q.findStraightPath(start, end, polys.data(), npolys, corners.data(), nullptr, nullptr, &ncorners, kMaxCorners))) {
    return out;
  }
  for (int i = 0; i < ncorners; ++i) out.Corners.push_back(ToVec(&corners[i * 3]));
  out.Status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
  return out;
}

int NavMesh::PolygonCount() const { return impl_->polyCount; }
int NavMesh::IslandCount() const { return impl_->islandCount; }
const NavBakeSettings& NavMesh::Settings() const { return impl_->settings; }

dtNavMesh& NavMeshAccess::Mesh(const NavMesh& mesh) { return *mesh.impl_->mesh; }
const dtQueryFilter& NavMeshAccess::Filter(const NavMesh& mesh) { return mesh.impl_->filter; }
NavMeshAccess::Hit NavMeshAccess::Nearest(const NavMesh& mesh, Vec3 p) { return mesh.impl_->Nearest(p); }

int NavMeshAccess::Island(const NavMesh& mesh, unsigned int ref) {
  int i = mesh.impl_->IndexOf(ref);
  return i < 0 ? -1 : mesh.impl_->island[i];
}

}  // namespace hg
