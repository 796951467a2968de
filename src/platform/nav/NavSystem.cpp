#include "platform/nav/NavSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <optional>
#include <thread>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavAgentOrders.h"
#include "platform/nav/NavAgentPasses.h"
#include "platform/nav/NavCrowdSetup.h"
#include "platform/nav/NavCrowdStep.h"
#include "platform/nav/NavCrowdWalls.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAccess.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavRebakeQueue.h"
#include "platform/nav/NavSurface.h"

namespace hg {
namespace {

// The crowd walks every slot each update, so it starts small and doubles
// when an agent finds it full.
constexpr int kInitialCapacity = 64;
// Long frames are split so avoidance still sees neighbours in time.
constexpr float kMaxSubstep = 1.f / 30.f;
constexpr int kMaxSubsteps = 8;
// Threads that share the crowd's update unless told otherwise, and the
// crowd it takes: a smaller one takes under about 2 ms on one thread, where
// a thread that a busy machine puts aside for a moment holds up the frame
// for longer than the threads save (its worst frames grow, not its usual ones).
constexpr int kMaxThreads = 4;
constexpr int kThreadsFromAgents = 512;

Vec3 ToVec(const float* p) { return {p[0], p[1], p[2]}; }

float Clamped(float v, float lo) { return std::isfinite(v) ? std::max(v, lo) : lo; }

}  // namespace

void NavSystem::CrowdFree::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

struct NavSystem::Impl {
  std::optional<NavMesh> mesh;
  std::unique_ptr<dtCrowd, CrowdFree> crowd;
  int capacity = 0;
  NavCrowdWalls walls;  // per crowd slot
  int slotsUsed = 0;    // no agent has had a slot at or past this one
  std::unique_ptr<NavCrowdStep> step;
  NavRebakeQueue rebake;
};

NavSystem::NavSystem(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>()) {
  SetThreads(std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxThreads), kThreadsFromAgents);
}
NavSystem::~NavSystem() {
  // Components unregister before the scene drops its systems; if any is left
  // (a system torn down early), make sure it no longer points here.
  for (NavAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->registered_ = false;
    a->system_ = nullptr;
  }
}

NavSystem& NavSystem::Of(Scene& scene) {
  if (NavSystem* s = scene.GetSystem<NavSystem>()) return *s;
  return scene.AddSystem(std::make_unique<NavSystem>(scene));
}

bool NavSystem::IsBaked() const { return impl_->mesh.has_value(); }
const NavMesh* NavSystem::Surface() const { return impl_->mesh ? &*impl_->mesh : nullptr; }
int NavSystem::CrowdCapacity() const { return impl_->capacity; }

void NavSystem::SetThreads(int threads, int fromAgents) {
  impl_->step = std::make_unique<NavCrowdStep>(std::max(1, threads), fromAgents);
  if (impl_->mesh) impl_->step->Attach(NavMeshAccess::Mesh(*impl_->mesh));
}

int NavSystem::Threads() const { return impl_->step->Threads(); }

Result<void> NavSystem::Bake() {
  if (bakeDue_ || (!impl_->mesh && bakeError_.empty())) return BakeFromScene(true);
  if (!bakeError_.empty()) return Fail(bakeError_);
  return {};
}

std::optional<Vec3> NavSystem::NearestPoint(Vec3 p) {
  if (bakeDue_) (void)BakeFromScene(false);
  if (!impl_->mesh) return std::nullopt;
  return impl_->mesh->NearestPoint(p);
}

bool NavSystem::IsReachable(Vec3 from, Vec3 to) {
  if (bakeDue_) (void)BakeFromScene(false);
  return impl_->mesh && impl_->mesh->IsReachable(from, to);
}

void NavSystem::SurfaceAppeared(NavSurface& surface) {
  if (surface.bakeSerial_ != bakeSerial_ || !impl_->mesh) bakeDue_ = true;
}

void NavSystem::ObstacleAppeared(NavObstacle& obstacle) {
  if (!impl_->mesh || obstacle.bakeSerial_ == bakeSerial_) return;
  obstacle.bakeSerial_ = bakeSerial_;
  impl_->rebake.Add(obstacle);
}

void NavSystem::Gather(std::vector<NavSurface*>& surfaces, std::vector<NavObstacle*>& obstacles) const {
  // Hidden objects' obstacles count too, so this walks the objects rather
  // than asking the scene's index (which knows active objects only).
  for (SceneObject* o : scene_.Objects()) {
    for (const auto& c : o->Components()) {
      if (auto* s = dynamic_cast<NavSurface*>(c.get())) surfaces.push_back(s);
      if (auto* b = dynamic_cast<NavObstacle*>(c.get())) obstacles.push_back(b);
    }
  }
}

NavBuildInput NavSystem::InputFrom(const NavSurface& surface, const std::vector<NavObstacle*>& obstacles) {
  NavBuildInput input;
  surface.FillInput(input);
  for (const NavObstacle* b : obstacles) input.Obstacles.push_back(b->WorldBox());
  return input;
}

bool NavSystem::CollectInput(NavBuildInput& input, std::vector<NavSurface*>& surfaces, std::vector<NavObstacle*>& obstacles) {
  Gather(surfaces, obstacles);
  if (surfaces.size() != 1) return false;
  input = InputFrom(*surfaces[0], obstacles);
  return true;
}

void NavSystem::UpdateTiles() {
  NavMesh& mesh = *impl_->mesh;
  if (!impl_->rebake.Mark(mesh)) return;
  NavBuildInput input;
  std::vector<NavSurface*> surfaces;
  std::vector<NavObstacle*> obstacles;
  if (!CollectInput(input, surfaces, obstacles)) {
    impl_->rebake.DropTiles();  // no surface to bake from: keep what was baked
    return;
  }
  std::vector<int> batch = impl_->rebake.TakeBatch();
  if (impl_->crowd) impl_->walls.LookUpAllInFull(*impl_->crowd);
  ++surfaceSerial_;
  if (auto r = mesh.RebuildTiles(input, batch); !r) {
    Log::Warning("Navigation tiles could not be baked again: NavSurface on '" + surfaces[0]->Object().Name() + "': " + r.Error());
  }
  // Polygons of the baked tiles are new: agents held in place take theirs
  // again, and walks through those tiles are searched again now (the crowd
  // itself would notice only a few polygons ahead).
  const dtNavMesh& nav = NavMeshAccess::Mesh(mesh);
  std::vector<NavAgent*> agents = agents_;
  for (NavAgent* a : agents) {
    if (a->crowdIndex_ < 0) continue;
    if (a->stopped_) {
      NavMeshAccess::Hit hit = NavMeshAccess::Nearest(mesh, a->held_);
      if (hit.ref) a->heldRef_ = hit.ref;
      continue;
    }
    if (!a->moving_) continue;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a->crowdIndex_);
    bool stale = !nav.isValidPolyRef(ag->targetRef);
    const dtPolyRef* path = ag->corridor.getPath();
    for (int i = 0; i < ag->corridor.getPathCount() && !stale; ++i) stale = !nav.isValidPolyRef(path[i]);
    if (!stale) continue;
    if (!nav.isValidPolyRef(ag->corridor.getFirstPoly())) {
      // Standing on a polygon that is gone: start from the new one underfoot.
      NavMeshAccess::Hit here = NavMeshAccess::Nearest(mesh, ToVec(ag->npos));
      if (!here.ref) continue;
      dtCrowdAgent* edit = impl_->crowd->getEditableAgent(a->crowdIndex_);
      float pos[3] = {here.point.x, here.point.y, here.point.z};
      edit->corridor.reset(here.ref, pos);
      dtVcopy(edit->npos, pos);
      edit->boundary.reset();
      impl_->walls.Forget(a->crowdIndex_);
    }
    a->targetRef_ = 0;
    RequestDestination(*a);
  }
}

Result<void> NavSystem::BakeFromScene(bool requested) {
  bakeDue_ = false;
  std::vector<NavSurface*> surfaces;
  std::vector<NavObstacle*> obstacles;
  Gather(surfaces, obstacles);
  auto fail = [&](std::string message) -> Result<void> {
    bakeError_ = std::move(message);
    Log::Warning("Navigation bake failed: " + bakeError_);
    return Fail(bakeError_);
  };
  if (surfaces.empty()) {
    if (impl_->mesh) return {};  // the surface's object is gone; keep what was baked
    if (!requested && agents_.empty()) return {};
    return fail("the scene has no NavSurface component" +
                (agents_.empty() ? std::string() : ", so its " + std::to_string(agents_.size()) + " NavAgent(s) cannot move"));
  }
  if (surfaces.size() > 1) {
    return fail("the scene has " + std::to_string(surfaces.size()) + " NavSurface components (on '" + surfaces[0]->Object().Name() +
                "' and '" + surfaces[1]->Object().Name() + "'); the level needs exactly one");
  }
  Result<NavMesh> baked = NavMesh::Bake(InputFrom(*surfaces[0], obstacles));
  if (!baked) return fail("NavSurface on '" + surfaces[0]->Object().Name() + "': " + baked.Error());

  ++bakeSerial_;
  impl_->rebake.Clear();
  surfaces[0]->bakeSerial_ = bakeSerial_;
  for (NavObstacle* b : obstacles) b->bakeSerial_ = bakeSerial_;
  bakeError_.clear();
  impl_->crowd.reset();
  impl_->mesh.emplace(std::move(baked).Value());
  ++surfaceSerial_;
  RebuildCrowd(std::max(impl_->capacity, kInitialCapacity));
  return {};
}

void NavSystem::RebuildCrowd(int capacity) {
  for (NavAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->moving_ = false;
  }
  impl_->crowd.reset();
  impl_->walls.Clear();
  impl_->slotsUsed = 0;
  impl_->capacity = 0;
  if (!impl_->mesh) return;
  capacity = std::max(capacity, kInitialCapacity);
  while (capacity < static_cast<int>(agents_.size()) + 1) capacity *= 2;

  impl_->crowd = NewCrowd(capacity);
  if (!impl_->crowd) return;
  impl_->capacity = capacity;
  impl_->walls.Reset(capacity);
  impl_->slotsUsed = 0;
  std::vector<NavAgent*> agents = agents_;
  for (NavAgent* a : agents) JoinCrowd(*a);
}

std::unique_ptr<dtCrowd, NavSystem::CrowdFree> NavSystem::NewCrowd(int capacity) {
  float maxRadius = std::max(0.1f, impl_->mesh->Settings().AgentRadius);
  for (NavAgent* a : agents_) maxRadius = std::max(maxRadius, Clamped(a->radius_, 0.01f));
  std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
  if (!crowd || !NavCrowdSetup::Init(*crowd, NavMeshAccess::Mesh(*impl_->mesh), capacity, maxRadius)) {
    bakeError_ = "DetourCrowd could not be set up for " + std::to_string(capacity) + " agents";
    Log::Warning("Navigation bake failed: " + bakeError_);
    return nullptr;
  }
  impl_->step->Attach(NavMeshAccess::Mesh(*impl_->mesh));
  return crowd;
}

bool NavSystem::GrowCrowd() {
  // Detour cannot enlarge a crowd: a new one twice the size takes every
  // agent into the same slot with its walk.
  int oldCapacity = impl_->capacity;
  auto grown = NewCrowd(oldCapacity * 2);
  if (!grown) return false;
  NavCrowdSetup::TakeAgents(*impl_->crowd, oldCapacity, *grown);
  impl_->crowd = std::move(grown);
  impl_->walls.Reset(oldCapacity * 2);  // the grown crowd looks every agent's walls up afresh
  impl_->capacity = oldCapacity * 2;
  return true;
}

void NavSystem::JoinCrowd(NavAgent& a) {
  if (!impl_->crowd) return;
  NavMeshAccess::Hit hit = NavMeshAccess::Nearest(*impl_->mesh, a.Node().Position());
  if (!hit.ref) return;  // the node is not at a finite point
  dtCrowdAgentParams p = NavAgentOrders::Params(a, false);
  const float pos[3] = {hit.point.x, hit.point.y, hit.point.z};
  int idx = impl_->crowd->addAgent(pos, &p);
  if (idx < 0 && GrowCrowd()) idx = impl_->crowd->addAgent(pos, &p);
  if (idx < 0) return;
  impl_->walls.Forget(idx);
  impl_->slotsUsed = std::max(impl_->slotsUsed, idx + 1);
  a.crowdIndex_ = idx;
  a.moving_ = false;
  a.avoiding_ = false;
  a.Node().SetPosition(hit.point);
  a.lastWritten_ = a.Node().Position();
  if (a.stopped_) {
    a.held_ = hit.point;
    a.heldRef_ = hit.ref;
  }
  if (a.hasDestination_ && !a.arrived_) RequestDestination(a);
}

void NavSystem::Register(NavAgent& a) {
  assert(!a.registered_ && "NavAgent registered twice");
  a.registered_ = true;
  a.listIndex_ = agents_.size();
  agents_.push_back(&a);
  JoinCrowd(a);
}

void NavSystem::Unregister(NavAgent& a) {
  if (!a.registered_) return;
  if (a.crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.moving_ = false;
  a.registered_ = false;
  assert(a.listIndex_ < agents_.size() && agents_[a.listIndex_] == &a && "NavAgent list out of step");
  NavAgent* last = agents_.back();
  agents_[a.listIndex_] = last;
  last->listIndex_ = a.listIndex_;
  agents_.pop_back();
}

bool NavSystem::RequestDestination(NavAgent& a) {
  if (a.crowdIndex_ < 0 || !impl_->crowd) {
    // Inactive, or waiting for the bake: the order is kept for when it joins.
    a.moving_ = false;
    a.status_ = NavPathStatus::Invalid;
    return impl_->mesh.has_value() || bakeError_.empty();
  }
  return NavAgentOrders::Request(*impl_->crowd, *impl_->mesh, surfaceSerial_, a);
}

void NavSystem::Hold(NavAgent& a) { NavAgentOrders::Hold(impl_->crowd.get(), a); }
void NavSystem::ClearPath(NavAgent& a) { NavAgentOrders::ClearPath(impl_->crowd.get(), a); }
void NavSystem::SetWalking(NavAgent& a, bool walking) { NavAgentOrders::SetWalking(impl_->crowd.get(), a, walking); }
void NavSystem::SetAvoiding(NavAgent& a, bool avoiding) { NavAgentOrders::SetAvoiding(impl_->crowd.get(), a, avoiding); }
void NavSystem::ParamsChanged(NavAgent& a) { NavAgentOrders::ParamsChanged(impl_->crowd.get(), a); }

bool NavSystem::Relocate(NavAgent& a) {
  if (!a.registered_ || !impl_->crowd) return impl_->mesh.has_value() || bakeError_.empty();
  if (a.crowdIndex_ >= 0) impl_->crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.moving_ = false;
  JoinCrowd(a);
  return a.crowdIndex_ >= 0;
}

Vec3 NavSystem::VelocityOf(const NavAgent& a) const { return NavAgentOrders::Velocity(impl_->crowd.get(), a); }
float NavSystem::RemainingDistanceOf(const NavAgent& a) const { return NavAgentOrders::RemainingDistance(impl_->crowd.get(), a); }

bool NavSystem::PathPendingOf(const NavAgent& a) const {
  if (!a.hasDestination_ || a.arrived_) return false;
  if (a.crowdIndex_ < 0 || !impl_->crowd) return !impl_->mesh && bakeError_.empty();
  if (!a.moving_) return false;
  unsigned char state = impl_->crowd->getAgent(a.crowdIndex_)->targetState;
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavSystem::FrameStep(Scene&, float dt) {
  if (bakeDue_) (void)BakeFromScene(false);
  if (impl_->mesh && !impl_->rebake.Empty()) UpdateTiles();
  if (!impl_->crowd || !(dt > 0)) return;
  FollowMovedNodes();
  int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxSubstep)), 1, kMaxSubsteps);
  float h = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    impl_->walls.StandIn(*impl_->crowd, impl_->slotsUsed, fullWallLookups_);
    if (crowdsOwnUpdate_) {
      impl_->crowd->update(h, nullptr);
    } else {
      impl_->step->Update(*impl_->crowd, h, AgentCount());
    }
    impl_->walls.NoteCrowds(*impl_->crowd, impl_->slotsUsed);
    NavAgentPasses::Settle(agents_, *impl_->crowd);
  }
  NavAgentPasses::WriteNodes(agents_, *impl_->crowd, dt);
}

void NavSystem::FollowMovedNodes() {
  // Someone placed the object by hand (a spawn, a tween): the agent goes with it.
  for (NavAgent* a : NavAgentPasses::Moved(agents_, *impl_->crowd)) Relocate(*a);
}

}  // namespace hg
