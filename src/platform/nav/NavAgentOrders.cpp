#include "platform/nav/NavAgentOrders.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAccess.h"

namespace hg {
namespace {

// A walk ends this close to its end point even with a stopping distance of 0:
// the crowd slows down toward the goal and would otherwise creep for seconds.
constexpr float kArriveDistance = 0.05f;
// Within this many radii of its end point an agent stops avoiding: Detour's
// avoidance shies from the surface's edge, so an end point on the edge (by a
// wall, or the nearest point of a destination off the surface) would never
// be reached.
constexpr float kFinalApproachRadii = 2.5f;
// The crowd's avoidance preset every agent uses (an index into the presets the crowd is set up with).
constexpr unsigned char kAvoidancePreset = 1;

void ToArray(Vec3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

float Clamped(float v, float lo) { return std::isfinite(v) ? std::max(v, lo) : lo; }

void StandStill(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
}

}  // namespace

dtCrowdAgentParams NavAgentOrders::Params(NavAgent& a, bool avoiding) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  p.radius = Clamped(a.Radius(), 0.01f);
  p.height = Clamped(a.Height(), 0.01f);
  p.maxAcceleration = Clamped(a.Acceleration(), 0);
  p.maxSpeed = Clamped(a.Speed(), 0);
  p.collisionQueryRange = p.radius * kQueryRadii;
  p.pathOptimizationRange = p.radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // Avoidance steers even an idle agent: beside a wall it would shy away for
  // ever. Only agents on their way avoid; idle ones are still pushed by others.
  if (avoiding) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = kAvoidancePreset;
  p.queryFilterType = 0;
  p.userData = &a;
  return p;
}

bool NavAgentOrders::Request(dtCrowd& crowd, const NavMesh& mesh, int surfaceSerial, NavAgent& a) {
  // A chase asks for the same point frame after frame (a target standing to
  // fight): its nearest surface point is known while the surface is unchanged.
  if (a.nearestSerial_ != surfaceSerial || std::memcmp(&a.nearestAsked_, &a.destination_, sizeof(Vec3)) != 0) {
    NavMeshAccess::Hit found = NavMeshAccess::Nearest(mesh, a.destination_);
    a.nearestAsked_ = a.destination_;
    a.nearestRef_ = found.ref;
    a.nearestPoint_ = found.point;
    a.nearestSerial_ = surfaceSerial;
  }
  NavMeshAccess::Hit hit{a.nearestRef_, a.nearestPoint_};
  dtCrowdAgent* ag = crowd.getEditableAgent(a.crowdIndex_);
  if (!hit.ref) {
    a.status_ = NavPathStatus::Invalid;
    ClearPath(&crowd, a);
    return false;
  }
  // Reachability is a matter of islands, known from the bake: the answer is
  // there at once, before the crowd has searched the path.
  int from = NavMeshAccess::Island(mesh, ag->corridor.getFirstPoly());
  int to = NavMeshAccess::Island(mesh, hit.ref);
  a.status_ = from >= 0 && from == to ? NavPathStatus::Complete : NavPathStatus::Partial;
  if (a.status_ == NavPathStatus::Partial) {
    // The walk ends at the point of the agent's own piece nearest to the
    // destination, decided once: a path the crowd keeps searching toward an
    // unreachable point ends somewhere else at every search.
    if (NavMeshAccess::Hit end = NavMeshAccess::ClosestOnIsland(mesh, from, a.destination_); end.ref) hit = end;
  }
  // Asked again for the same point (a chase of a standing target): keep the path.
  const bool same = a.moving_ && hit.ref == a.targetRef_ && (hit.point - a.target_).SqrLength() < 1e-6f;
  a.target_ = hit.point;
  a.targetRef_ = hit.ref;
  a.arrived_ = false;
  if (a.stopped_) return true;
  if (!same) {
    float pos[3];
    ToArray(hit.point, pos);
    if (!crowd.requestMoveTarget(a.crowdIndex_, hit.ref, pos)) {
      a.status_ = NavPathStatus::Invalid;
      SetWalking(&crowd, a, false);
      return false;
    }
  }
  SetWalking(&crowd, a, true);
  return true;
}

void NavAgentOrders::Hold(dtCrowd* crowd, NavAgent& a) {
  SetWalking(crowd, a, false);
  if (a.crowdIndex_ < 0 || !crowd) return;
  crowd->resetMoveTarget(a.crowdIndex_);
  dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
  StandStill(*ag);
  a.held_ = ToVec(ag->npos);
  a.heldRef_ = ag->corridor.getFirstPoly();
}

void NavAgentOrders::ClearPath(dtCrowd* crowd, NavAgent& a) {
  SetWalking(crowd, a, false);
  if (a.crowdIndex_ < 0 || !crowd) return;
  crowd->resetMoveTarget(a.crowdIndex_);
}

void NavAgentOrders::SetWalking(dtCrowd* crowd, NavAgent& a, bool walking) {
  a.moving_ = walking;
  SetAvoiding(crowd, a, walking);
}

void NavAgentOrders::SetAvoiding(dtCrowd* crowd, NavAgent& a, bool avoiding) {
  if (a.avoiding_ == avoiding) return;
  a.avoiding_ = avoiding;
  ParamsChanged(crowd, a);
}

void NavAgentOrders::ParamsChanged(dtCrowd* crowd, NavAgent& a) {
  if (a.crowdIndex_ < 0 || !crowd) return;
  dtCrowdAgentParams p = Params(a, a.avoiding_);
  crowd->updateAgentParameters(a.crowdIndex_, &p);
}

Vec3 NavAgentOrders::Velocity(dtCrowd* crowd, const NavAgent& a) {
  if (a.crowdIndex_ < 0 || !crowd || a.stopped_) return {};
  return ToVec(crowd->getAgent(a.crowdIndex_)->vel);
}

float NavAgentOrders::RemainingDistance(dtCrowd* crowd, const NavAgent& a) {
  if (!a.hasDestination_ || a.status_ == NavPathStatus::Invalid) return 0;
  if (a.crowdIndex_ < 0 || !crowd) return 0;
  const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
  Vec3 pos = ToVec(ag->npos);
  if (a.arrived_) return Vec3::Distance(pos, a.endPoint_);
  if (!a.moving_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return Vec3::Distance(pos, a.target_);
  float total = 0;
  Vec3 at = pos;
  for (int i = 0; i < ag->ncorners; ++i) {
    Vec3 c = ToVec(&ag->cornerVerts[i * 3]);
    total += Vec3::Distance(at, c);
    at = c;
  }
  // The crowd looks a few corners ahead only; the rest is at least a straight line.
  if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
    total += Vec3::Distance(at, ToVec(ag->corridor.getTarget()));
  }
  return total;
}

void NavAgentOrders::Settle(dtCrowd& crowd, NavAgent& agent) {
  NavAgent* a = &agent;
  if (a->crowdIndex_ < 0) return;
  dtCrowdAgent* ag = crowd.getEditableAgent(a->crowdIndex_);
  if (a->stopped_) {
    // Neighbours push and avoidance nudges; a stopped agent stays put.
    StandStill(*ag);
    float held[3];
    ToArray(a->held_, held);
    if (dtVdistSqr(ag->npos, held) > 0) {
      ag->corridor.reset(a->heldRef_, held);
      dtVcopy(ag->npos, held);
    }
    return;
  }
  if (!a->moving_) return;
  switch (ag->targetState) {
    case DT_CROWDAGENT_TARGET_VALID: {
      const float left = RemainingDistance(&crowd, *a);
      // Avoidance samples velocities against the neighbours and the walls
      // nearby; with no agent within reach it would only shy from walls
      // that the path keeps clear of anyway. An agent alone follows its
      // path until someone comes within reach (counted at every update).
      SetAvoiding(&crowd, *a, left > kFinalApproachRadii * Clamped(a->radius_, 0.01f) && ag->nneis > 0);
      if (left <= std::max(Clamped(a->stoppingDistance_, 0), kArriveDistance)) {
        // Arrived: the walk is over; the agent no longer steers back if pushed.
        a->endPoint_ = ToVec(ag->corridor.getTarget());
        crowd.resetMoveTarget(a->crowdIndex_);
        StandStill(*ag);
        SetWalking(&crowd, *a, false);
        a->arrived_ = true;
      }
      break;
    }
    case DT_CROWDAGENT_TARGET_NONE:
    case DT_CROWDAGENT_TARGET_FAILED:
      SetWalking(&crowd, *a, false);
      a->status_ = NavPathStatus::Invalid;
      break;
    default:
      break;
  }
}

}  // namespace hg
