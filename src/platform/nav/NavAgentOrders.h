#pragma once
// An agent's orders carried out in the crowd: its crowd parameters, a
// destination turned into a move request on the surface, holding still,
// walking and avoiding on or off, what it reports of its walk, and the end
// of a walk after each crowd update. Each operation takes the crowd the
// agent is in (nullptr while there is none) and leaves an agent outside
// the crowd as the crowd would find it when it joins.
#include "platform/scene/Math.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace hg {

class NavAgent;
class NavMesh;

class NavAgentOrders {
 public:
  /// How far an agent looks for neighbours and walls to steer around, in radii.
  static constexpr float kQueryRadii = 12;

  /// The crowd parameters of `agent`, avoiding others or not (authored values
  /// out of range count as the nearest sensible one).
  static dtCrowdAgentParams Params(NavAgent& agent, bool avoiding);
  /// Sends `agent`, which is in `crowd`, toward the surface point of its
  /// destination on `mesh` (baked as `surfaceSerial`), or as near as it can
  /// get; false when the destination has no surface point or the crowd refuses.
  static bool Request(dtCrowd& crowd, const NavMesh& mesh, int surfaceSerial, NavAgent& agent);
  /// Stops the walk and holds the agent where it stands.
  static void Hold(dtCrowd* crowd, NavAgent& agent);
  /// Stops the walk; the agent may be pushed.
  static void ClearPath(dtCrowd* crowd, NavAgent& agent);
  /// A walk is (or is no longer) under way; the agent avoids others while it walks.
  static void SetWalking(dtCrowd* crowd, NavAgent& agent, bool walking);
  /// Turns the crowd's avoidance of others on or off for the agent.
  static void SetAvoiding(dtCrowd* crowd, NavAgent& agent, bool avoiding);
  /// Hands the agent's authored values to the crowd again.
  static void ParamsChanged(dtCrowd* crowd, NavAgent& agent);
  /// The agent's velocity; zero while stopped or outside the crowd.
  static Vec3 Velocity(dtCrowd* crowd, const NavAgent& agent);
  /// Metres still to walk (see NavAgent::RemainingDistance).
  static float RemainingDistance(dtCrowd* crowd, const NavAgent& agent);
  /// After an update of `crowd`: keeps a stopped agent in place, ends a walk
  /// that has arrived or failed, and turns avoidance on or off by who is near.
  static void Settle(dtCrowd& crowd, NavAgent& agent);
};

}  // namespace hg
