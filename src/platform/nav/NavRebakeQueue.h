#pragma once
// The obstacles that appeared after the bake and the tiles under them still
// to be baked again, handed out a few tiles a frame: every tile of one
// obstacle in the same frame, so a new building blocks the way at once.
#include <vector>

#include "platform/scene/Ref.h"

namespace hg {

class NavMesh;
class NavObstacle;

class NavRebakeQueue {
 public:
  /// `obstacle` appeared after the bake; its tiles are marked at the next Mark.
  void Add(NavObstacle& obstacle);
  /// Forgets every waiting obstacle and tile (a new bake covers them).
  void Clear();
  /// True while no obstacle or tile waits.
  bool Empty() const { return obstacles_.empty() && tiles_.empty(); }
  /// Marks the tiles of `mesh` under the obstacles added since (those still
  /// living); true when any tile waits.
  bool Mark(const NavMesh& mesh);
  /// Forgets the waiting tiles (there is nothing to bake them from).
  void DropTiles() { tiles_.clear(); }
  /// The tiles to bake in this frame, each once: the first waiting
  /// obstacle's, and those of the next ones while they fit in a frame's share.
  std::vector<int> TakeBatch();

 private:
  std::vector<Ref<NavObstacle>> obstacles_;  // appeared since the bake, tiles not yet marked
  std::vector<std::vector<int>> tiles_;      // per new obstacle, the tiles to bake again
};

}  // namespace hg
