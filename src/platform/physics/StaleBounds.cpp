/*
 * Two flags on the volume carry the state: one says its bounds are due, the other that it is
 * listed, so marking twice adds one entry and clearing needs no search.
 */
#include "platform/physics/StaleBounds.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/WorldVolume.h"

namespace hg {

void StaleBounds::Mark(WorldVolume& v) {
  v.boundsStale = true;
  if (v.staleListed) return;
  v.staleListed = true;
  listed_.push_back(&v);
}

void StaleBounds::Clear(WorldVolume& v) { v.boundsStale = false; }

void StaleBounds::Forget(WorldVolume& v) {
  v.boundsStale = false;
  if (!v.staleListed) return;
  v.staleListed = false;
  std::erase(listed_, &v);
}

}  // namespace hg
