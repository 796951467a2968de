#include "platform/nav/NavCrowdSetup.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <cassert>
#include <cstring>
#include <vector>

#include "platform/nav/NavAgentOrders.h"

namespace hg {

bool NavCrowdSetup::Init(dtCrowd& crowd, dtNavMesh& nav, int capacity, float maxRadius) {
  // The crowd's neighbour grid has cells of three times the radius it is
  // given: with the agents' own radius a neighbour query walks some sixty
  // cells, most of a crowded frame. Cells as wide as the query's reach make
  // it four to nine. The crowd also looks this far (twice the radius) for
  // the surface under an agent whose polygon is gone, which is no worse.
  const float gridRadius = maxRadius * NavAgentOrders::kQueryRadii / 3;
  if (!crowd.init(capacity, gridRadius, &nav)) return false;
  // Avoidance presets from coarse to fine, as Detour's own demo sets them.
  dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
  const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    params.velBias = 0.5f;
    params.adaptiveDivs = presets[i][0];
    params.adaptiveRings = presets[i][1];
    params.adaptiveDepth = presets[i][2];
    crowd.setObstacleAvoidanceParams(i, &params);
  }
  return true;
}

void NavCrowdSetup::TakeAgents(dtCrowd& old, int oldCapacity, dtCrowd& grown) {
  // Every agent goes into the same slot: the slot order is the crowd's update order.
  std::vector<int> placeholders;
  for (int i = 0; i < oldCapacity; ++i) {
    const dtCrowdAgent* src = old.getAgent(i);
    int idx = grown.addAgent(src->npos, &src->params);
    assert(idx == i && "a grown crowd fills its slots in order");
    if (!src->active) {
      placeholders.push_back(idx);
      continue;
    }
    dtCrowdAgent* dst = grown.getEditableAgent(idx);
    dst->corridor.reset(src->corridor.getFirstPoly(), src->npos);
    dst->corridor.setCorridor(src->corridor.getTarget(), src->corridor.getPath(), src->corridor.getPathCount());
    dtVcopy(dst->npos, src->npos);
    dtVcopy(dst->disp, src->disp);
    dtVcopy(dst->dvel, src->dvel);
    dtVcopy(dst->nvel, src->nvel);
    dtVcopy(dst->vel, src->vel);
    dst->desiredSpeed = src->desiredSpeed;
    dst->ncorners = src->ncorners;
    std::memcpy(dst->cornerVerts, src->cornerVerts, sizeof dst->cornerVerts);
    std::memcpy(dst->cornerFlags, src->cornerFlags, sizeof dst->cornerFlags);
    std::memcpy(dst->cornerPolys, src->cornerPolys, sizeof dst->cornerPolys);
    dst->topologyOptTime = src->topologyOptTime;
    dst->targetReplanTime = src->targetReplanTime;
    switch (src->targetState) {
      case DT_CROWDAGENT_TARGET_REQUESTING:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        // The old crowd's path search is lost with it: ask again.
        grown.requestMoveTarget(idx, src->targetRef, src->targetPos);
        break;
      case DT_CROWDAGENT_TARGET_VELOCITY:
        grown.requestMoveVelocity(idx, src->targetPos);
        break;
      default:
        dst->targetState = src->targetState;
        dst->targetRef = src->targetRef;
        dtVcopy(dst->targetPos, src->targetPos);
        dst->targetReplan = src->targetReplan;
        break;
    }
  }
  for (int idx : placeholders) grown.removeAgent(idx);
}

}  // namespace hg
