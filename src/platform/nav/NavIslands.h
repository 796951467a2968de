#pragma once
// Which polygons of the surface are joined to each other: the surface's
// separate walkable pieces ("islands"), worked out from the polygon links
// once at each bake, so a reachability answer costs no path search.
#include <vector>

#include "platform/scene/Math.h"
#include "platform/nav/NavMeshAccess.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace hg {

class NavIslands {
 public:
  /// Works every polygon's island out afresh from the links of `mesh`.
  void Find(const dtNavMesh& mesh);
  /// The island polygon `ref` of `mesh` belongs to; -1 for an unknown reference.
  int Of(const dtNavMesh& mesh, unsigned int ref) const;
  /// The point of `island` nearest to `p`, searched with `query` on `mesh`
  /// (an empty hit when there is none, or `p` is not finite).
  NavMeshAccess::Hit ClosestOn(const dtNavMesh& mesh, const dtNavMeshQuery& query, int island, Vec3 p) const;
  /// Polygons of the mesh at the latest Find.
  int PolygonCount() const { return polyCount_; }
  /// Islands found at the latest Find.
  int IslandCount() const { return islandCount_; }

 private:
  int IndexOf(const dtNavMesh& mesh, unsigned int ref) const;

  std::vector<int> tileBase_;  // first polygon index of each tile
  std::vector<int> island_;    // per polygon index
  int polyCount_ = 0;
  int islandCount_ = 0;
};

}  // namespace hg
