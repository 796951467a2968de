#pragma once
// One update of a DetourCrowd with the per-agent work (path checks, walls,
// neighbours, path corners, steering, avoidance, moving along the surface)
// of a large crowd shared out over a few threads. It computes exactly what
// the crowd's own update computes, agent by agent and in the same order of
// operations, so walks do not depend on the number of threads nor on how
// they are scheduled; the crowd itself still serves the path searches,
// which stay on the calling thread. A small crowd, or one thread, runs the
// crowd's own update.
#include <memory>
#include <vector>

class dtCrowd;
class dtNavMesh;
class dtNavMeshQuery;
class dtObstacleAvoidanceQuery;
struct dtCrowdAgent;

namespace hg {

class NavWorkers;

class NavCrowdStep {
 public:
  /// `threads` threads share the work (at least 1, the calling one included)
  /// of a crowd of at least `fromAgents` agents.
  NavCrowdStep(int threads, int fromAgents);
  ~NavCrowdStep();
  NavCrowdStep(const NavCrowdStep&) = delete;
  NavCrowdStep& operator=(const NavCrowdStep&) = delete;

  /// Threads that share an update.
  int Threads() const;
  /// Lets the next updates run on `nav`, the surface the crowd was set up on
  /// (call whenever the crowd is made anew).
  void Attach(dtNavMesh& nav);
  /// Advances every agent of `crowd` by `dt` seconds, as `crowd.update(dt, nullptr)`
  /// does; `agents`, about how many it holds, decides whether threads share the work.
  void Update(dtCrowd& crowd, float dt, int agents);

 private:
  struct QueryFree {
    void operator()(dtNavMeshQuery* q) const;
    void operator()(dtObstacleAvoidanceQuery* q) const;
  };
  void CheckPath(dtCrowd& crowd, dtCrowdAgent& ag, dtNavMeshQuery& query, float dt);
  void OptimizeTopology(dtCrowd& crowd, float dt);
  void SenseAndSteer(dtCrowd& crowd, dtCrowdAgent& ag, dtNavMeshQuery& query);
  void PlanVelocity(dtCrowd& crowd, dtCrowdAgent& ag, dtObstacleAvoidanceQuery& avoid);
  void Collide();
  /// Fills the crowd's neighbour grid with every active agent, as its own
  /// update does with those it sees (ids: places in agents_).
  void FillGrid(dtCrowd& crowd);
  /// Agent k's push away from the neighbours it overlaps (its disp).
  void Push(size_t k);
  dtNavMeshQuery& QueryFor(dtCrowd& crowd, int worker);

  std::unique_ptr<NavWorkers> workers_;
  int fromAgents_;
  dtNavMesh* nav_ = nullptr;
  std::vector<std::unique_ptr<dtNavMeshQuery, QueryFree>> queries_;           // per worker past the first
  std::vector<std::unique_ptr<dtObstacleAvoidanceQuery, QueryFree>> avoids_;  // per worker
  dtCrowdAgent* slots_ = nullptr;                                             // the crowd's agents, active or not
  std::vector<dtCrowdAgent*> agents_;                                         // the active ones, by slot
  std::vector<dtCrowdAgent*> held_;                                           // walking ones hidden from the crowd's own update
  std::vector<dtCrowdAgent*> unseen_;  // held ones with no path to ask for or await, out of its sight
};

}  // namespace hg
