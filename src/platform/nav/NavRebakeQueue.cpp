#include "platform/nav/NavRebakeQueue.h"

#include <algorithm>
#include <cstddef>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavObstacle.h"

namespace hg {
namespace {

// Tiles baked again in one frame after obstacles appeared (one obstacle's
// tiles always go together).
constexpr size_t kTilesPerFrame = 9;

}  // namespace

void NavRebakeQueue::Add(NavObstacle& obstacle) { obstacles_.emplace_back(obstacle); }

void NavRebakeQueue::Clear() {
  obstacles_.clear();
  tiles_.clear();
}

bool NavRebakeQueue::Mark(const NavMesh& mesh) {
  for (const Ref<NavObstacle>& b : obstacles_) {
    if (const NavObstacle* obstacle = b.Get()) tiles_.push_back(mesh.TilesUnder(obstacle->WorldBox()));
  }
  obstacles_.clear();
  return !tiles_.empty();
}

std::vector<int> NavRebakeQueue::TakeBatch() {
  // More obstacles wait for the next frames once a frame has its share of tiles.
  std::vector<int> batch;
  size_t groups = 0;
  while (groups < tiles_.size() && (groups == 0 || batch.size() + tiles_[groups].size() <= kTilesPerFrame)) {
    for (int t : tiles_[groups]) {
      if (std::find(batch.begin(), batch.end(), t) == batch.end()) batch.push_back(t);
    }
    ++groups;
  }
  tiles_.erase(tiles_.begin(), tiles_.begin() + static_cast<std::ptrdiff_t>(groups));
  return batch;
}

}  // namespace hg
