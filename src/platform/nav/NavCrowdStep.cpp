#include "platform/nav/NavCrowdStep.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourObstacleAvoidance.h>
#include <DetourProximityGrid.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/nav/NavWorkers.h"

namespace hg {
namespace {

// The crowd's own settings, which its update uses and does not show: its
// query's node count, the room of its avoidance query, how far ahead a path
// is checked, how long a walk keeps a path that ends short of its target,
// how often and for how many agents at once paths are tidied, how many
// agents a neighbour search returns before it stops, and how hard
// overlapping agents are pushed apart.
constexpr int kQueryNodes = 512;
constexpr int kAvoidCircles = 6;
constexpr int kAvoidSegments = 8;
constexpr int kCheckLookahead = 10;
constexpr float kTargetReplanDelay = 1.0f;
constexpr float kTopologyOptTime = 0.5f;
constexpr int kNeighbourCandidates = 32;
constexpr float kCollisionResolveFactor = 0.7f;
constexpr int kCollisionIterations = 4;
constexpr int kChunk = 16;

bool Walking(const dtCrowdAgent& ag) { return ag.state == DT_CROWDAGENT_STATE_WALKING; }
bool FollowsPath(const dtCrowdAgent& ag) {
  return ag.targetState != DT_CROWDAGENT_TARGET_NONE && ag.targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}
// A path to be asked for, waiting for its turn, or being searched: the crowd's
// own update serves these.
bool AwaitsPath(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Neighbours are kept nearest first, at most `maxNeis` of them.
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int nneis, int maxNeis) {
  dtCrowdNeighbour* nei = nullptr;
  if (!nneis) {
    nei = &neis[nneis];
  } else if (dist >= neis[nneis - 1].dist) {
    if (nneis >= maxNeis) return nneis;
    nei = &neis[nneis];
  } else {
    int i = 0;
    for (; i < nneis; ++i) {
      if (dist <= neis[i].dist) break;
    }
    const int tgt = i + 1;
    const int n = std::min(nneis - i, maxNeis - tgt);
    if (n > 0) std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * static_cast<size_t>(n));
    nei = &neis[i];
  }
  std::memset(nei, 0, sizeof(dtCrowdNeighbour));
  nei->idx = idx;
  nei->dist = dist;
  return std::min(nneis + 1, maxNeis);
}

// The neighbours as indices into `agents` (the grid's ids).
int FindNeighbours(const float* pos, float height, float range, const dtCrowdAgent* skip, dtCrowdNeighbour* result, int maxResult,
                   dtCrowdAgent* const* agents, const dtProximityGrid& grid) {
  int n = 0;
  unsigned short ids[kNeighbourCandidates];
  const int nids = grid.queryItems(pos[0] - range, pos[2] - range, pos[0] + range, pos[2] + range, ids, kNeighbourCandidates);
  for (int i = 0; i < nids; ++i) {
    const dtCrowdAgent* ag = agents[ids[i]];
    if (ag == skip) continue;
    float diff[3];
    dtVsub(diff, pos, ag->npos);
    if (dtMathFabsf(diff[1]) >= (height + ag->params.height) / 2.0f) continue;
    diff[1] = 0;
    const float distSqr = dtVlenSqr(diff);
    if (distSqr > dtSqr(range)) continue;
    n = AddNeighbour(ids[i], distSqr, result, n, maxResult);
  }
  return n;
}

// Toward the next corner, bending early toward the one after it.
void SmoothSteerDirection(const dtCrowdAgent& ag, float* dir) {
  if (!ag.ncorners) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  const int ip0 = 0;
  const int ip1 = std::min(1, ag.ncorners - 1);
  const float* p0 = &ag.cornerVerts[ip0 * 3];
  const float* p1 = &ag.cornerVerts[ip1 * 3];
  float dir0[3], dir1[3];
  dtVsub(dir0, p0, ag.npos);
  dtVsub(dir1, p1, ag.npos);
  dir0[1] = 0;
  dir1[1] = 0;
  const float len0 = dtVlen(dir0);
  const float len1 = dtVlen(dir1);
  if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
  dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
  dir[1] = 0;
  dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
  dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent& ag, float* dir) {
  if (!ag.ncorners) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  dtVsub(dir, &ag.cornerVerts[0], ag.npos);
  dir[1] = 0;
  dtVnormalize(dir);
}

float DistanceToGoal(const dtCrowdAgent& ag, float range) {
  if (!ag.ncorners) return range;
  const bool endOfPath = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  if (endOfPath) return std::min(dtVdist2D(ag.npos, &ag.cornerVerts[(ag.ncorners - 1) * 3]), range);
  return range;
}

void Integrate(dtCrowdAgent& ag, float dt) {
  const float maxDelta = ag.params.maxAcceleration * dt;
  float dv[3];
  dtVsub(dv, ag.nvel, ag.vel);
  const float ds = dtVlen(dv);
  if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
  dtVadd(ag.vel, ag.vel, dv);
  if (dtVlen(ag.vel) > 0.0001f) {
    dtVmad(ag.npos, ag.npos, ag.vel, dt);
  } else {
    dtVset(ag.vel, 0, 0, 0);
  }
}

void ReplanTo(dtCrowdAgent& ag, dtPolyRef ref, const float* pos) {
  ag.targetRef = ref;
  dtVcopy(ag.targetPos, pos);
  ag.targetPathqRef = DT_PATHQ_INVALID;
  ag.targetReplan = true;
  ag.targetState = ag.targetRef ? DT_CROWDAGENT_TARGET_REQUESTING : DT_CROWDAGENT_TARGET_FAILED;
}

}  // namespace

void NavCrowdStep::QueryFree::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavCrowdStep::QueryFree::operator()(dtObstacleAvoidanceQuery* q) const { dtFreeObstacleAvoidanceQuery(q); }

NavCrowdStep::NavCrowdStep(int threads, int fromAgents) : workers_(std::make_unique<NavWorkers>(threads)), fromAgents_(fromAgents) {
  for (int w = 0; w < workers_->Threads(); ++w) {
    avoids_.emplace_back(dtAllocObstacleAvoidanceQuery());
    avoids_.back()->init(kAvoidCircles, kAvoidSegments);
  }
}

NavCrowdStep::~NavCrowdStep() = default;

int NavCrowdStep::Threads() const { return workers_->Threads(); }

void NavCrowdStep::Attach(dtNavMesh& nav) {
  nav_ = &nav;
  queries_.clear();
}

dtNavMeshQuery& NavCrowdStep::QueryFor(dtCrowd& crowd, int worker) {
  // The first thread uses the crowd's own query, as the crowd's update does;
  // a query keeps nodes of its searches, so each other thread has its own.
  if (worker == 0) return *const_cast<dtNavMeshQuery*>(crowd.getNavMeshQuery());
  return *queries_[static_cast<size_t>(worker - 1)];
}

void NavCrowdStep::Update(dtCrowd& crowd, float dt, int agents) {
  const size_t threads = static_cast<size_t>(workers_->Threads());
  if (agents >= fromAgents_ && nav_) {
    while (queries_.size() + 1 < threads) {
      std::unique_ptr<dtNavMeshQuery, QueryFree> query(dtAllocNavMeshQuery());
      if (!query || dtStatusFailed(query->init(nav_, kQueryNodes))) break;
      queries_.push_back(std::move(query));
    }
  }
  if (agents < fromAgents_ || threads == 1 || queries_.size() + 1 != threads) {
    // The same walks, on this thread alone.
    crowd.update(dt, nullptr);
    return;
  }
  // The crowd keeps its agents in one array: slot i is slots_[i].
  slots_ = crowd.getEditableAgent(0);
  agents_.clear();
  for (int i = 0; i < crowd.getAgentCount(); ++i) {
    if (slots_[i].active) agents_.push_back(&slots_[i]);
  }
  const int n = static_cast<int>(agents_.size());
  auto forAgents = [&](auto&& job) { workers_->For(n, kChunk, std::ref(job)); };

  forAgents([&](int begin, int end, int worker) {
    dtNavMeshQuery& query = QueryFor(crowd, worker);
    for (int i = begin; i < end; ++i) CheckPath(crowd, *agents_[static_cast<size_t>(i)], query, dt);
  });
  // The crowd's own update then serves the path requests and fills its
  // neighbour grid. Walking agents are marked as off the surface meanwhile,
  // so it leaves their steering and moving to the rest of this update.
  held_.clear();
  for (dtCrowdAgent* ag : agents_) {
    if (!Walking(*ag)) continue;
    ag->state = DT_CROWDAGENT_STATE_OFFMESH;
    held_.push_back(ag);
  }
  // For a held agent with no path to ask for or await, the crowd's own
  // update does nothing but read it, in a dozen walks over its agents: in a
  // crowd of thousands the lines those walks read no longer stay in the
  // core's cache from one walk to the next. Such agents are out of its sight
  // (inactive) for the call, and the neighbour grid it fills with the agents
  // it saw is filled again with all of them, as it would have been.
  unseen_.clear();
  for (dtCrowdAgent* ag : held_) {
    if (AwaitsPath(*ag)) continue;
    ag->active = false;
    unseen_.push_back(ag);
  }
  crowd.update(dt, nullptr);
  for (dtCrowdAgent* ag : unseen_) ag->active = true;
  for (dtCrowdAgent* ag : held_) ag->state = DT_CROWDAGENT_STATE_WALKING;
  if (!unseen_.empty()) FillGrid(crowd);
  OptimizeTopology(crowd, dt);

  forAgents([&](int begin, int end, int worker) {
    dtNavMeshQuery& query = QueryFor(crowd, worker);
    for (int i = begin; i < end; ++i) SenseAndSteer(crowd, *agents_[static_cast<size_t>(i)], query);
  });
  forAgents([&](int begin, int end, int worker) {
    dtObstacleAvoidanceQuery& avoid = *avoids_[static_cast<size_t>(worker)];
    for (int i = begin; i < end; ++i) PlanVelocity(crowd, *agents_[static_cast<size_t>(i)], avoid);
  });
  for (dtCrowdAgent* ag : agents_) {
    if (Walking(*ag)) Integrate(*ag, dt);
  }
  Collide();
  forAgents([&](int begin, int end, int worker) {
    dtNavMeshQuery& query = QueryFor(crowd, worker);
    for (int i = begin; i < end; ++i) {
      dtCrowdAgent& ag = *agents_[static_cast<size_t>(i)];
      if (!Walking(ag)) continue;
      const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
      ag.corridor.movePosition(ag.npos, &query, filter);
      dtVcopy(ag.npos, ag.corridor.getPos());
      // Without a path the corridor is just the polygon underfoot.
      if (!FollowsPath(ag)) {
        ag.corridor.reset(ag.corridor.getFirstPoly(), ag.npos);
        ag.partial = false;
      }
    }
  });
}

void NavCrowdStep::CheckPath(dtCrowd& crowd, dtCrowdAgent& ag, dtNavMeshQuery& query, float dt) {
  if (!Walking(ag)) return;
  const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
  ag.targetReplanTime += dt;
  bool replan = false;
  float agentPos[3];
  dtPolyRef agentRef = ag.corridor.getFirstPoly();
  dtVcopy(agentPos, ag.npos);
  if (!query.isValidPolyRef(agentRef, filter)) {
    // The polygon underfoot is gone: stand on the nearest one.
    float nearest[3];
    dtVcopy(nearest, agentPos);
    agentRef = 0;
    query.findNearestPoly(ag.npos, crowd.getQueryHalfExtents(), filter, &agentRef, nearest);
    dtVcopy(agentPos, nearest);
    if (!agentRef) {
      ag.corridor.reset(0, agentPos);
      ag.partial = false;
      ag.boundary.reset();
      ag.state = DT_CROWDAGENT_STATE_INVALID;
      return;
    }
    ag.corridor.fixPathStart(agentRef, agentPos);
    ag.boundary.reset();
    dtVcopy(ag.npos, agentPos);
    replan = true;
  }
  if (!FollowsPath(ag)) return;
  if (ag.targetState != DT_CROWDAGENT_TARGET_FAILED) {
    if (!query.isValidPolyRef(ag.targetRef, filter)) {
      float nearest[3];
      dtVcopy(nearest, ag.targetPos);
      ag.targetRef = 0;
      query.findNearestPoly(ag.targetPos, crowd.getQueryHalfExtents(), filter, &ag.targetRef, nearest);
      dtVcopy(ag.targetPos, nearest);
      replan = true;
    }
    if (!ag.targetRef) {
      ag.corridor.reset(agentRef, agentPos);
      ag.partial = false;
      ag.targetState = DT_CROWDAGENT_TARGET_NONE;
    }
  }
  if (!ag.corridor.isValid(kCheckLookahead, &query, filter)) replan = true;
  // A path that ends short of the target near by is searched again.
  if (ag.targetState == DT_CROWDAGENT_TARGET_VALID && ag.targetReplanTime > kTargetReplanDelay &&
      ag.corridor.getPathCount() < kCheckLookahead && ag.corridor.getLastPoly() != ag.targetRef) {
    replan = true;
  }
  if (replan && ag.targetState != DT_CROWDAGENT_TARGET_NONE) ReplanTo(ag, ag.targetRef, ag.targetPos);
}

void NavCrowdStep::OptimizeTopology(dtCrowd& crowd, float dt) {
  // One path a time, the one that has waited longest (the first of equals).
  dtCrowdAgent* due = nullptr;
  for (dtCrowdAgent* ag : agents_) {
    if (!Walking(*ag) || !FollowsPath(*ag)) continue;
    if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO) == 0) continue;
    ag->topologyOptTime += dt;
    if (ag->topologyOptTime >= kTopologyOptTime && (!due || ag->topologyOptTime > due->topologyOptTime)) due = ag;
  }
  if (!due) return;
  due->corridor.optimizePathTopology(&QueryFor(crowd, 0), crowd.getFilter(due->params.queryFilterType));
  due->topologyOptTime = 0;
}

void NavCrowdStep::FillGrid(dtCrowd& crowd) {
  // The grid is the crowd's own (it hands it out read-only): the same items
  // in the same order as its update adds them, so searches find the same
  // neighbours in the same order.
  auto& grid = const_cast<dtProximityGrid&>(*crowd.getGrid());
  grid.clear();
  for (size_t i = 0; i < agents_.size(); ++i) {
    const float* p = agents_[i]->npos;
    const float r = agents_[i]->params.radius;
    grid.addItem(static_cast<unsigned short>(i), p[0] - r, p[2] - r, p[0] + r, p[2] + r);
  }
}

void NavCrowdStep::SenseAndSteer(dtCrowd& crowd, dtCrowdAgent& ag, dtNavMeshQuery& query) {
  if (!Walking(ag)) return;
  const dtQueryFilter* filter = crowd.getFilter(ag.params.queryFilterType);
  // Walls within reach, looked up again once the agent has gone a quarter of it.
  const float updateThr = ag.params.collisionQueryRange * 0.25f;
  if (dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) > dtSqr(updateThr) || !ag.boundary.isValid(&query, filter)) {
    ag.boundary.update(ag.corridor.getFirstPoly(), ag.npos, ag.params.collisionQueryRange, &query, filter);
  }
  ag.nneis = FindNeighbours(ag.npos, ag.params.height, ag.params.collisionQueryRange, &ag, ag.neis, DT_CROWDAGENT_MAX_NEIGHBOURS,
                            agents_.data(), *crowd.getGrid());
  for (int j = 0; j < ag.nneis; ++j) ag.neis[j].idx = static_cast<int>(agents_[static_cast<size_t>(ag.neis[j].idx)] - slots_);

  if (FollowsPath(ag)) {
    ag.ncorners = ag.corridor.findCorners(ag.cornerVerts, ag.cornerFlags, ag.cornerPolys, DT_CROWDAGENT_MAX_CORNERS, &query, filter);
    // Straight to the corner after next when it is in sight.
    if ((ag.params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag.ncorners > 0) {
      const float* target = &ag.cornerVerts[std::min(1, ag.ncorners - 1) * 3];
      ag.corridor.optimizePathVisibility(target, ag.params.pathOptimizationRange, &query, filter);
    }
  }

  if (ag.targetState == DT_CROWDAGENT_TARGET_NONE) return;
  float dvel[3] = {0, 0, 0};
  if (ag.targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
    dtVcopy(dvel, ag.targetPos);
    ag.desiredSpeed = dtVlen(ag.targetPos);
  } else {
    if (ag.params.updateFlags & DT_CROWD_ANTICIPATE_TURNS) {
      SmoothSteerDirection(ag, dvel);
    } else {
      StraightSteerDirection(ag, dvel);
    }
    // Slower toward the end of the path.
    const float slowDownRadius = ag.params.radius * 2;
    const float speedScale = DistanceToGoal(ag, slowDownRadius) / slowDownRadius;
    ag.desiredSpeed = ag.params.maxSpeed;
    dtVscale(dvel, dvel, ag.desiredSpeed * speedScale);
  }
  if (ag.params.updateFlags & DT_CROWD_SEPARATION) {
    const float separationDist = ag.params.collisionQueryRange;
    const float invSeparationDist = 1.0f / separationDist;
    const float separationWeight = ag.params.separationWeight;
    float w = 0;
    float disp[3] = {0, 0, 0};
    for (int j = 0; j < ag.nneis; ++j) {
      const dtCrowdAgent* nei = &slots_[ag.neis[j].idx];
      float diff[3];
      dtVsub(diff, ag.npos, nei->npos);
      diff[1] = 0;
      const float distSqr = dtVlenSqr(diff);
      if (distSqr < 0.00001f) continue;
      if (distSqr > dtSqr(separationDist)) continue;
      const float dist = dtMathSqrtf(distSqr);
      const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
      dtVmad(disp, disp, diff, weight / dist);
      w += 1.0f;
    }
    if (w > 0.0001f) {
      dtVmad(dvel, dvel, disp, 1.0f / w);
      // Never faster than the desired speed (the crowd scales by the ratio of squares).
      const float speedSqr = dtVlenSqr(dvel);
      const float desiredSqr = dtSqr(ag.desiredSpeed);
      if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
    }
  }
  dtVcopy(ag.dvel, dvel);
}

void NavCrowdStep::PlanVelocity(dtCrowd& crowd, dtCrowdAgent& ag, dtObstacleAvoidanceQuery& avoid) {
  if (!Walking(ag)) return;
  if (!(ag.params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
    dtVcopy(ag.nvel, ag.dvel);
    return;
  }
  avoid.reset();
  for (int j = 0; j < ag.nneis; ++j) {
    const dtCrowdAgent* nei = &slots_[ag.neis[j].idx];
    avoid.addCircle(nei->npos, nei->params.radius, nei->vel, nei->dvel);
  }
  // Only the walls that face the agent.
  for (int j = 0; j < ag.boundary.getSegmentCount(); ++j) {
    const float* s = ag.boundary.getSegment(j);
    if (dtTriArea2D(ag.npos, s, s + 3) < 0.0f) continue;
    avoid.addSegment(s, s + 3);
  }
  avoid.sampleVelocityAdaptive(ag.npos, ag.params.radius, ag.desiredSpeed, ag.vel, ag.dvel, ag.nvel,
                               crowd.getObstacleAvoidanceParams(ag.params.obstacleAvoidanceType), nullptr);
}

void NavCrowdStep::Collide() {
  // Overlapping agents are pushed apart, each by half the overlap, a few
  // times over. A pass reads the positions the last one left and writes only
  // each agent's own push, so it is shared out over the threads like the
  // other passes; the pushes are added once every agent has its own.
  const int n = static_cast<int>(agents_.size());
  for (int iter = 0; iter < kCollisionIterations; ++iter) {
    workers_->For(n, kChunk, [this](int begin, int end, int) {
      for (int k = begin; k < end; ++k) Push(static_cast<size_t>(k));
    });
    for (dtCrowdAgent* ag : agents_) {
      if (Walking(*ag)) dtVadd(ag->npos, ag->npos, ag->disp);
    }
  }
}

void NavCrowdStep::Push(size_t k) {
  // The agents' entries are large and their neighbours anywhere in the
  // array: a neighbour list is asked for a few agents ahead, and the
  // neighbours' positions two agents ahead.
  const size_t n = agents_.size();
  if (k + 4 < n) __builtin_prefetch(agents_[k + 4]->neis);
  if (k + 2 < n) {
    const dtCrowdAgent& next = *agents_[k + 2];
    for (int j = 0; j < next.nneis; ++j) __builtin_prefetch(slots_[next.neis[j].idx].npos);
  }
  dtCrowdAgent& ag = *agents_[k];
  const int idx0 = static_cast<int>(&ag - slots_);
  if (!Walking(ag)) return;
  dtVset(ag.disp, 0, 0, 0);
  float w = 0;
  for (int j = 0; j < ag.nneis; ++j) {
    const dtCrowdAgent* nei = &slots_[ag.neis[j].idx];
    const int idx1 = static_cast<int>(nei - slots_);
    float diff[3];
    dtVsub(diff, ag.npos, nei->npos);
    diff[1] = 0;
    float dist = dtVlenSqr(diff);
    if (dist > dtSqr(ag.params.radius + nei->params.radius)) continue;
    dist = dtMathSqrtf(dist);
    float pen = (ag.params.radius + nei->params.radius) - dist;
    if (dist < 0.0001f) {
      // On top of each other: apart in diverging directions.
      if (idx0 > idx1) {
        dtVset(diff, -ag.dvel[2], 0, ag.dvel[0]);
      } else {
        dtVset(diff, ag.dvel[2], 0, -ag.dvel[0]);
      }
      pen = 0.01f;
    } else {
      pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
    }
    dtVmad(ag.disp, ag.disp, diff, pen);
    w += 1.0f;
  }
  if (w > 0.0001f) {
    const float iw = 1.0f / w;
    dtVscale(ag.disp, ag.disp, iw);
  }
}

}  // namespace hg
