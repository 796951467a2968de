#include "platform/nav/NavCrowdWalls.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <type_traits>

namespace hg {

static_assert(std::is_same_v<dtPolyRef, unsigned int>, "the walls keep polygon references as unsigned int");

// The walls an agent steers around are used only while it avoids. The crowd
// looks them up again (the polygons within its query reach, then their edges:
// the largest single part of the shipped village's crowd update) whenever
// the agent has gone a quarter of that reach from where they were last
// looked up, avoiding or not. For an agent that does not avoid, StandIn
// makes that lookup itself before the crowd's update, over no reach at
// all: the crowd sees walls centred where it would have centred them, still
// valid exactly when its own would be (the surface is unchanged and the
// polygon underfoot is the same), and leaves them alone.
// Once the agent avoids again, or before the surface changes, the walls are
// looked up in full from the same polygon, point and reach, so they are the
// very walls the crowd would have had.

void NavCrowdWalls::Reset(int slots) { walls_.assign(static_cast<size_t>(slots), Walls{}); }

void NavCrowdWalls::Clear() { walls_.clear(); }

NavCrowdWalls::Walls& NavCrowdWalls::Of(int crowdIndex) {
  if (static_cast<size_t>(crowdIndex) >= walls_.size()) walls_.resize(static_cast<size_t>(crowdIndex) + 1);
  return walls_[static_cast<size_t>(crowdIndex)];
}

void NavCrowdWalls::Forget(int crowdIndex) {
  if (crowdIndex >= 0) Of(crowdIndex) = Walls{};
}

void NavCrowdWalls::LookUpInFull(dtCrowd& crowd, int crowdIndex) {
  Walls& w = Of(crowdIndex);
  if (!w.standIn) return;
  // The crowd's own query: it keeps nothing between its updates.
  auto* query = const_cast<dtNavMeshQuery*>(crowd.getNavMeshQuery());
  dtLocalBoundary& walls = crowd.getEditableAgent(crowdIndex)->boundary;
  float center[3];
  dtVcopy(center, walls.getCenter());
  walls.update(w.ref, center, w.range, query, crowd.getFilter(0));
  w.standIn = false;
}

void NavCrowdWalls::LookUpAllInFull(dtCrowd& crowd) {
  for (int i = 0; i < static_cast<int>(walls_.size()); ++i) {
    LookUpInFull(crowd, i);
    walls_[static_cast<size_t>(i)].known = false;  // the surface is about to change under them
  }
}

void NavCrowdWalls::StandIn(dtCrowd& crowd, int slotsUsed, bool full) {
  auto* query = const_cast<dtNavMeshQuery*>(crowd.getNavMeshQuery());
  const dtQueryFilter* filter = crowd.getFilter(0);
  for (int i = 0; i < slotsUsed; ++i) {
    Walls& w = walls_[static_cast<size_t>(i)];
    w.watched = false;
    dtCrowdAgent* ag = crowd.getEditableAgent(i);
    if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
    dtLocalBoundary& walls = ag->boundary;
    const dtPolyRef ref = ag->corridor.getFirstPoly();
    if (full || (ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
      // The crowd keeps these up to date itself.
      LookUpInFull(crowd, i);
    } else if (query->isValidPolyRef(ref, filter)) {
      // (An agent off its polygon is moved back by the crowd, which looks
      // its walls up afresh there.) The crowd's own test of whether they are due:
      const float range = ag->params.collisionQueryRange;
      if (dtVdist2DSqr(ag->npos, walls.getCenter()) > dtSqr(range * 0.25f) || !walls.isValid(query, filter)) {
        walls.update(ref, ag->npos, 0, query, filter);
        w = Walls{.standIn = true, .known = true, .ref = ref, .range = range};
      } else if (!w.standIn && w.known) {
        // Full walls of an agent that no longer avoids: the same centre, no reach.
        float center[3];
        dtVcopy(center, walls.getCenter());
        walls.update(w.ref, center, 0, query, filter);
        w.standIn = true;
      }
    }
    w.watched = true;
    dtVcopy(w.center, walls.getCenter());
    dtVcopy(w.pos, ag->npos);
    w.posRef = ref;
  }
}

void NavCrowdWalls::NoteCrowds(dtCrowd& crowd, int slotsUsed) {
  for (int i = 0; i < slotsUsed; ++i) {
    Walls& w = walls_[static_cast<size_t>(i)];
    if (!w.watched) continue;
    const dtCrowdAgent* ag = crowd.getAgent(i);
    const float* c = ag->boundary.getCenter();
    if (c[0] == w.center[0] && c[1] == w.center[1] && c[2] == w.center[2]) continue;
    // The crowd looked them up itself (a new path, a move back onto the
    // surface), in full, from where the agent stood.
    w.standIn = false;
    w.known = c[0] == w.pos[0] && c[1] == w.pos[1] && c[2] == w.pos[2];
    w.ref = w.posRef;
    w.range = ag->params.collisionQueryRange;
  }
}

}  // namespace hg
