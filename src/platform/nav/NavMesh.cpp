/*
 * Bakes a walkable surface tile by tile and answers nearest-point, reachability and path questions
 * on it. Bake checks the input, plans the grid and adds the tiles, then sets up the query, filter,
 * bounds and islands the answers rely on. Questions first snap their points to the surface through
 * Impl::Nearest; reachability then compares island labels, while paths run a Detour search.
 * RebuildTiles replaces tiles in place and relabels the islands.
 */
#include "platform/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/nav/NavBakeCheck.h"
#include "platform/nav/NavIslands.h"
#include "platform/nav/NavMeshAccess.h"
#include "platform/nav/NavTileBuilder.h"
#include "platform/nav/NavTileGrid.h"

namespace hg {
namespace {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "NavMeshAccess hands polygon references around as unsigned int");

// Bounds the nodes one path search can open; when they run out, Detour hands back its best path so
// far, which FindPath reports as partial.
constexpr int kQueryNodes = 4096;
// A longer run of polygons is cut to its first 1024, so it ends short of the goal polygon and
// counts as partial.
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;

struct DetourFree {
  void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
  void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// The query keeps a raw pointer to the mesh, so it is declared after the mesh and freed before it.
// Held through a pointer, these members stay at their addresses when a NavMesh is moved. The const
// methods share the query's search nodes, so path searches on one mesh must not overlap.
struct NavMesh::Impl {
  std::unique_ptr<dtNavMesh, DetourFree> mesh;
  NavTileGrid grid;
  std::unique_ptr<dtNavMeshQuery, DetourFree> query;
  dtQueryFilter filter;
  NavBakeSettings settings;
  float bmin[3] = {0, 0, 0};
  float bmax[3] = {0, 0, 0};
  NavIslands islands;

  explicit Impl(NavTileGrid g) : grid(std::move(g)) {}

  NavMeshAccess::Hit Nearest(Vec3 p) const {
    if (!p.IsFinite()) return {};
    const float center[3] = {p.x, p.y, p.z};
    // No point of the surface lies farther than this from p.
    float outside = 0;
    for (int i = 0; i < 3; ++i) {
      // How far p lies outside the bounds along this axis, 0 when it is within them.
      float c = center[i] < bmin[i] ? bmin[i] - center[i] : (center[i] > bmax[i] ? center[i] - bmax[i] : 0);
      outside += c * c;
    }
    float diag = std::sqrt(dtVdistSqr(bmin, bmax));
    // For p 3 m outside on x and 4 m on z, the bounds are 5 m away; with a 20 m diagonal no
    // surface point is beyond 25 m, and the extra 1 is a margin, so the search stops growing at
    // 26.
    const float farthest = std::sqrt(outside) + diag + 1;
    // Half-size of the search box, growing fourfold until a polygon turns up: cells of 0.3 m start
    // it at 1.2, then 4.8, 19.2 and so on, capped at farthest.
    float r = std::max(1.f, settings.CellSize * 4);
    for (;;) {
      const float ext[3] = {r, r, r};
      dtPolyRef ref = 0;
      float nearest[3];
      // Detour reports success with no polygon when none overlaps the box:
      // the reference is what tells.
      if (dtStatusSucceed(query->findNearestPoly(center, ext, &filter, &ref, nearest)) && ref) {
        float d = std::sqrt(dtVdistSqr(center, nearest));
        // The box contains the whole sphere of radius r, so a hit within r cannot be beaten from
        // outside. With r = 4, a hit near a corner may be 6 away while a polygon 5 away along one
        // axis was missed.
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
      // Tested after the search, so a box of the full farthest size is tried before giving up.
      if (r >= farthest) return {};
      r = std::min(r * 4, farthest);
    }
  }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

Result<NavMesh> NavMesh::Bake(const NavBuildInput& in) {
  NavBakeSettings s = in.Settings;
  if (auto e = NavBakeCheck::Settings(s)) return Fail(*e);
  if (auto e = NavBakeCheck::Geometry(in)) return Fail(*e);
  // 0 stands for half the cell size, 0.15 for cells of 0.3; it is filled in before planning so
  // that the grid and the stored settings agree.
  if (s.CellHeight == 0) s.CellHeight = s.CellSize * 0.5f;
  auto grid = NavTileGrid::Plan(in, s);
  if (!grid) return Fail(grid.Error());

  auto impl = std::make_unique<Impl>(std::move(grid).Value());
  impl->settings = s;
  impl->mesh.reset(dtAllocNavMesh());
  if (!impl->mesh) return Fail("Detour could not allocate the navigation mesh");
  if (!impl->grid.InitMesh(*impl->mesh)) return Fail("Detour could not set up the navigation mesh");
  int built = 0;
  for (int tz = 0; tz < impl->grid.TilesZ(); ++tz) {
    for (int tx = 0; tx < impl->grid.TilesX(); ++tx) {
      auto added = impl->grid.AddTile(*impl->mesh, in, tx, tz);
      if (!added) return Fail(added.Error());
      // A tile can succeed and still add nothing, so a count of the added ones tells an unwalkable
      // surface from a failed build.
      built += added.Value() ? 1 : 0;
    }
  }
  if (built == 0) {
    return Fail("nothing is walkable: the agent radius (" + NavBakeCheck::Number(s.AgentRadius) + " m) or height (" +
                NavBakeCheck::Number(s.AgentHeight) + " m) leaves no room on the ground, or obstacles cover it");
  }
  impl->query.reset(dtAllocNavMeshQuery());
  if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes))) {
    return Fail("Detour could not set up path queries");
  }
  impl->filter.setIncludeFlags(NavTileBuilder::kWalkFlag);
  impl->filter.setExcludeFlags(0);
  dtVcopy(impl->bmin, impl->grid.Min());
  dtVcopy(impl->bmax, impl->grid.Max());
  // Has to wait until the last tile is in, because links across tile borders join polygons into
  // one island.
  impl->islands.Find(*impl->mesh);
  return NavMesh(std::move(impl));
}

std::vector<int> NavMesh::TilesUnder(const NavBox& box) const { return impl_->grid.TilesUnder(box); }

Result<void> NavMesh::RebuildTiles(const NavBuildInput& input, const std::vector<int>& tiles) {
  for (int t : tiles) {
    auto added = impl_->grid.RebuildTile(*impl_->mesh, input, t);
    if (!added) return Fail(added.Error());
  }
  // A rebuilt tile may hold a different number of polygons, which shifts the indexes in the tiles
  // after it, and may join or split islands. One pass after the last tile covers the whole list.
  impl_->islands.Find(*impl_->mesh);
  return {};
}

int NavMesh::TileCount() const { return impl_->grid.TileCount(); }

NavMeshAccess::Hit NavMeshAccess::ClosestOnIsland(const NavMesh& mesh, int island, Vec3 p) {
  const NavMesh::Impl& m = *mesh.impl_;
  return m.islands.ClosestOn(*m.mesh, *m.query, island, p);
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
  int ia = impl_->islands.Of(*impl_->mesh, a.ref);
  int ib = impl_->islands.Of(*impl_->mesh, b.ref);
  // An unknown polygon gives -1, so the sign tests keep two unknown ones from comparing as the
  // same island.
  return ia >= 0 && ib >= 0 && ia == ib;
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
  // Detour also reports success when it cannot get to the goal, so the last polygon, not the
  // status, tells whether the path arrived.
  const bool reached = polys[npolys - 1] == b.ref;
  if (!reached) {
    // The search stopped at the polygon nearest to the goal; end inside it.
    float closest[3];
    if (dtStatusSucceed(q.closestPointOnPoly(polys[npolys - 1], end, closest, nullptr))) dtVcopy(end, closest);
  }
  std::vector<float> corners(kMaxCorners * 3);
  int ncorners = 0;
  // Pulls the run of polygons tight into corner points, with the start and the end among them,
  // three floats to a corner.
  if (dtStatusFailed(q.findStraightPath(start, end, polys.data(), npolys, corners.data(), nullptr, nullptr, &ncorners, kMaxCorners))) {
    return out;
  }
  for (int i = 0; i < ncorners; ++i) out.Corners.push_back(ToVec(&corners[i * 3]));
  out.Status = reached ? NavPathStatus::Complete : NavPathStatus::Partial;
  return out;
}
int NavMesh::PolygonCount() const { return impl_->islands.PolygonCount(); }
int NavMesh::IslandCount() const { return impl_->islands.IslandCount(); }
const NavBakeSettings& NavMesh::Settings() const { return impl_->settings; }

dtNavMesh& NavMeshAccess::Mesh(const NavMesh& mesh) { return *mesh.impl_->mesh; }
const dtQueryFilter& NavMeshAccess::Filter(const NavMesh& mesh) { return mesh.impl_->filter; }
NavMeshAccess::Hit NavMeshAccess::Nearest(const NavMesh& mesh, Vec3 p) { return mesh.impl_->Nearest(p); }

int NavMeshAccess::Island(const NavMesh& mesh, unsigned int ref) { return mesh.impl_->islands.Of(*mesh.impl_->mesh, ref); }

}  // namespace hg
