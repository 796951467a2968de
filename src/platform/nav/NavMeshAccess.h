#pragma once
// For the navigation library's own sources only: the Detour objects behind a
// NavMesh, named by forward declaration so no Detour header leaks out.
#include "platform/scene/Math.h"

class dtNavMesh;
class dtQueryFilter;

namespace hg {

class NavMesh;

struct NavMeshAccess {
  /// A polygon of the surface (a Detour polygon reference; 0 means none) and a point on it.
  struct Hit {
    unsigned int ref = 0;
    Vec3 point;
  };
  static dtNavMesh& Mesh(const NavMesh& mesh);
  static const dtQueryFilter& Filter(const NavMesh& mesh);
  /// The polygon and point of the surface nearest to `p`; ref 0 when `p` is not finite.
  static Hit Nearest(const NavMesh& mesh, Vec3 p);
  /// The walkable piece `ref` belongs to; -1 for an unknown reference.
  static int Island(const NavMesh& mesh, unsigned int ref);
  /// The point of `island` nearest to `p` (an empty hit when there is none).
  static Hit ClosestOnIsland(const NavMesh& mesh, int island, Vec3 p);
};

}  // namespace hg
