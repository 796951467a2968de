/*
 * Numbers the polygons of a navigation mesh tile by tile and labels them with the connected piece
 * they belong to. Find builds both tables; Of and ClosestOn read them, so Find has to run first,
 * and again after tiles change, or the indexes point at the wrong polygons.
 */
#include "platform/nav/NavIslands.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <limits>
#include <vector>

namespace hg {
namespace {

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// A polygon's index is its tile's base plus its place in the tile: tiles of 3, none (no header)
// and 5 polygons get bases 0, -1 and 3, so polygon 2 of the third is index 5. Validity is tested
// first because decoding alone would accept a reference to a tile since replaced.
int NavIslands::IndexOf(const dtNavMesh& mesh, unsigned int ref) const {
  if (!ref || !mesh.isValidPolyRef(ref)) return -1;
  unsigned int salt = 0, it = 0, ip = 0;
  mesh.decodePolyId(ref, salt, it, ip);
  if (it >= tileBase_.size() || tileBase_[it] < 0) return -1;
  return tileBase_[it] + static_cast<int>(ip);
}

int NavIslands::Of(const dtNavMesh& mesh, unsigned int ref) const {
  int i = IndexOf(mesh, ref);
  return i < 0 ? -1 : island_[i];
}

// Flood-fills the polygon links: two polygons share an island exactly when
// some path joins them.
void NavIslands::Find(const dtNavMesh& m) {
  tileBase_.assign(static_cast<size_t>(m.getMaxTiles()), -1);
  polyCount_ = 0;
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (!tile || !tile->header) continue;
    tileBase_[t] = polyCount_;
    polyCount_ += tile->header->polyCount;
  }
  island_.assign(static_cast<size_t>(polyCount_), -1);
  islandCount_ = 0;
  std::vector<dtPolyRef> stack;
  for (int t = 0; t < m.getMaxTiles(); ++t) {
    const dtMeshTile* tile = m.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      if (island_[tileBase_[t] + p] >= 0) continue;
      const int id = islandCount_++;
      // Labelled before it is pushed, as its neighbours are below, so a polygon enters the stack
      // once even where links form loops.
      island_[tileBase_[t] + p] = id;
      stack.push_back(m.getPolyRefBase(tile) | static_cast<dtPolyRef>(p));
      while (!stack.empty()) {
        dtPolyRef ref = stack.back();
        stack.pop_back();
        const dtMeshTile* rt = nullptr;
        const dtPoly* poly = nullptr;
        m.getTileAndPolyByRefUnsafe(ref, &rt, &poly);
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = rt->links[k].next) {
          int n = IndexOf(m, rt->links[k].ref);
          // A link to a polygon outside the index is not followed, which keeps the unchecked
          // lookup above to references IndexOf has accepted.
          if (n < 0 || island_[n] >= 0) continue;
          island_[n] = id;
          stack.push_back(rt->links[k].ref);
        }
      }
    }
  }
}

// Scans the whole island with no search radius; on a tie the earlier polygon stays.
NavMeshAccess::Hit NavIslands::ClosestOn(const dtNavMesh& nav, const dtNavMeshQuery& query, int island, Vec3 p) const {
  NavMeshAccess::Hit best;
  if (island < 0 || !p.IsFinite()) return best;
  const float goal[3] = {p.x, p.y, p.z};
  float bestSqr = std::numeric_limits<float>::max();
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    if (!tile || !tile->header || tileBase_[t] < 0) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      if (island_[tileBase_[t] + i] != island) continue;
      const dtPolyRef ref = nav.getPolyRefBase(tile) | static_cast<dtPolyRef>(i);
      float c[3];
      if (dtStatusFailed(query.closestPointOnPoly(ref, goal, c, nullptr))) continue;
      const float d = dtVdistSqr(c, goal);
      if (d < bestSqr) {
        bestSqr = d;
        best = {ref, ToVec(c)};
      }
    }
  }
  return best;
}

}  // namespace hg
