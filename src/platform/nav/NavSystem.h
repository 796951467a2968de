#pragma once
// The scene's navigation. It bakes the walkable surface from the scene's
// NavSurface and NavObstacles (at the first frame, or earlier when asked),
// runs every active NavAgent as a DetourCrowd agent with separation and
// obstacle avoidance, and writes the agents' positions and turns to their
// nodes once per frame, with the scaled frame time (a time scale of 0 holds
// every agent). A large crowd's update is shared out over a few threads,
// which are all done before the frame goes on; the walks are the same as on
// one thread.
//
// The bake happens once the scene has been created, so it does not matter in
// which order the surface, the obstacles and the agents are created: agents
// that exist before the bake wait where they are and keep their orders.
// Every NavObstacle on a living object counts, active or not, because the
// layout is baked once; an obstacle that first appears after the bake has the
// surface's tiles under it baked again, a few tiles a frame from the next
// frame on, while agents keep walking (paths through those tiles are
// searched again).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/nav/NavBuildInput.h"
#include "platform/scene/Result.h"
#include "platform/scene/SceneSystem.h"

class dtCrowd;

namespace hg {

class NavAgent;
class NavMesh;
class NavObstacle;
class NavSurface;
class Scene;

class NavSystem final : public SceneSystem {
 public:
  explicit NavSystem(Scene& scene);
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  /// The scene's navigation system, added on first use.
  static NavSystem& Of(Scene& scene);

  /// Bakes the surface now if that is still to be done (otherwise it happens
  /// at the first frame) and returns the outcome; a failure (no NavSurface,
  /// bad settings, nothing walkable) is also kept in BakeError() and logged
  /// as a warning. The content loader calls it to stop with the message.
  Result<void> Bake();
  /// Why the latest bake failed, naming the surface's object; empty while no bake has failed.
  const std::string& BakeError() const { return bakeError_; }
  /// True once a surface has been baked.
  bool IsBaked() const;
  /// The baked surface, or nullptr before a successful bake.
  const NavMesh* Surface() const;

  /// Surface point nearest to `p` (bakes first if due); nullopt without a surface.
  std::optional<Vec3> NearestPoint(Vec3 p);
  /// True when a complete path joins the surface points nearest to `from`
  /// and `to` (bakes first if due); false without a surface.
  bool IsReachable(Vec3 from, Vec3 to);

  /// Agents whose objects are active.
  int AgentCount() const { return static_cast<int>(agents_.size()); }
  /// Agents the crowd takes before it grows (it grows by itself).
  int CrowdCapacity() const;

  /// When true, every agent's walls are looked up as the crowd itself does,
  /// also while it does not avoid (the same walks, more work; for comparison).
  void SetFullWallLookups(bool full) { fullWallLookups_ = full; }
  /// Threads that share each update of a crowd of at least `fromAgents`
  /// agents, the calling one included (at least 1; by default as many as the
  /// machine has, up to 4, from 512 agents). Walks are the same whatever the
  /// number; every thread is done before the frame goes on.
  void SetThreads(int threads, int fromAgents);
  int Threads() const;
  /// When true, DetourCrowd's own update runs instead, on the calling thread
  /// alone (the same walks, slower; for comparison).
  void SetCrowdsOwnUpdate(bool own) { crowdsOwnUpdate_ = own; }

  void FrameStep(Scene& scene, float dt) override;

 private:
  friend class NavAgent;
  friend class NavObstacle;
  friend class NavSurface;
  struct Impl;

  // Agent side, called by NavAgent.
  void Register(NavAgent& agent);
  void Unregister(NavAgent& agent);
  bool RequestDestination(NavAgent& agent);
  void Hold(NavAgent& agent);
  void ClearPath(NavAgent& agent);
  void ParamsChanged(NavAgent& agent);
  void SetWalking(NavAgent& agent, bool walking);
  void SetAvoiding(NavAgent& agent, bool avoiding);
  bool Relocate(NavAgent& agent);
  Vec3 VelocityOf(const NavAgent& agent) const;
  float RemainingDistanceOf(const NavAgent& agent) const;
  bool PathPendingOf(const NavAgent& agent) const;

  // Content side.
  void SurfaceAppeared(NavSurface& surface);
  void ObstacleAppeared(NavObstacle& obstacle);

  Result<void> BakeFromScene(bool requested);
  void RebuildCrowd(int capacity);
  struct CrowdFree {
    void operator()(dtCrowd* c) const;
  };
  /// A crowd on the baked surface with room for `capacity` agents; nullptr (and the reason in bakeError_) on failure.
  std::unique_ptr<dtCrowd, CrowdFree> NewCrowd(int capacity);
  /// Doubles the crowd's room, keeping every agent's slot and walk; false on failure.
  bool GrowCrowd();
  void JoinCrowd(NavAgent& agent);
  void FollowMovedNodes();
  /// Bakes again some of the tiles under obstacles that appeared since the bake.
  void UpdateTiles();
  /// Every surface and obstacle on the scene's living objects, hidden ones
  /// included, in creation order (appended to both lists).
  void Gather(std::vector<NavSurface*>& surfaces, std::vector<NavObstacle*>& obstacles) const;
  /// The input baked from `surface` and `obstacles`, in their order.
  static NavBuildInput InputFrom(const NavSurface& surface, const std::vector<NavObstacle*>& obstacles);
  /// The surface's input from the scene: its ground and every obstacle;
  /// false (input untouched) unless the scene has exactly one surface.
  bool CollectInput(NavBuildInput& input, std::vector<NavSurface*>& surfaces, std::vector<NavObstacle*>& obstacles);

  Scene& scene_;
  std::unique_ptr<Impl> impl_;
  std::vector<NavAgent*> agents_;  // active agents; each leaves in its OnDisable
  std::string bakeError_;
  bool bakeDue_ = true;
  int bakeSerial_ = 0;
  bool fullWallLookups_ = false;
  bool crowdsOwnUpdate_ = false;
  int surfaceSerial_ = 0;  // moves on whenever the surface is baked or its tiles are
};

}  // namespace hg
