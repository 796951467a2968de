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
#include "platform/nav/NavCrowdStep.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAccess.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"

namespace hg {
namespace {

// The crowd walks every slot each update, so it starts small and doubles
// when an agent finds it full.
constexpr int kInitialCapacity = 64;
// Tiles baked again in one frame after obstacles appeared (one obstacle's
// tiles always go together).
constexpr size_t kTilesPerFrame = 9;
// Long frames are split so avoidance still sees neighbours in time.
constexpr float kMaxSubstep = 1.f / 30.f;
constexpr int kMaxSubsteps = 8;
// A walk ends this close to its end point even with a stopping distance of 0:
// the crowd slows down toward the goal and would otherwise creep for seconds.
constexpr float kArriveDistance = 0.05f;
// Within this many radii of its end point an agent stops avoiding: Detour's
// avoidance shies from the surface's edge, so an end point on the edge (by a
// wall, or the nearest point of a destination off the surface) would never
// be reached.
constexpr float kFinalApproachRadii = 2.5f;
// The crowd's avoidance preset every agent uses (index into the presets below).
constexpr unsigned char kAvoidancePreset = 1;
// Below this speed an agent keeps its facing.
constexpr float kTurnMinSpeed = 0.1f;
// Node moves smaller than this are float noise, not someone moving the object.
constexpr float kMovedSqr = 1e-6f;
// How far an agent looks for neighbours and walls to steer around, in radii.
constexpr float kQueryRadii = 12;
// Threads that share the crowd's update unless told otherwise, and the
// crowd it takes: a smaller one takes under about 2 ms on one thread, where
// a thread that a busy machine puts aside for a moment holds up the frame
// for longer than the threads save (its worst frames grow, not its usual ones).
constexpr int kMaxThreads = 4;
constexpr int kThreadsFromAgents = 512;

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

dtCrowdAgentParams CrowdParams(void* owner, float radius, float height, float speed, float accel, bool avoiding) {
  dtCrowdAgentParams p;
  std::memset(&p, 0, sizeof p);
  p.radius = radius;
  p.height = height;
  p.maxAcceleration = accel;
  p.maxSpeed = speed;
  p.collisionQueryRange = radius * kQueryRadii;
  p.pathOptimizationRange = radius * 30;
  p.separationWeight = 2;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // Avoidance steers even an idle agent: beside a wall it would shy away for
  // ever. Only agents on their way avoid; idle ones are still pushed by others.
  if (avoiding) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = kAvoidancePreset;
  p.queryFilterType = 0;
  p.userData = owner;
  return p;
}

// Authored values out of range count as the nearest sensible one.
dtCrowdAgentParams ParamsFor(NavAgent& a, bool avoiding) {
  return CrowdParams(&a, Clamped(a.Radius(), 0.01f), Clamped(a.Height(), 0.01f), Clamped(a.Speed(), 0), Clamped(a.Acceleration(), 0),
                     avoiding);
}

}  // namespace

void NavSystem::CrowdFree::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

// The walls an agent steers around are used only while it avoids. The crowd
// looks them up again (the polygons within its query reach, then their edges:
// the largest single part of the shipped village's crowd update) whenever the agent has gone a
// quarter of that reach from where they were last looked up, avoiding or
// not. For an agent that does not avoid, the system does that lookup itself
// over no reach at all: the crowd sees walls centred where it would have
// centred them, still valid exactly when its own would be (the surface is
// unchanged and the polygon underfoot is the same), and leaves them alone.
// Once the agent avoids again, or before the surface changes, the walls are
// looked up in full from the same polygon, point and reach, so they are the
// very walls the crowd would have had.
struct NavSystem::Walls {
  bool standIn = false;  // the crowd holds the reach-less lookup
  bool known = false;    // ref and range are those of the latest lookup, on today's surface
  dtPolyRef ref = 0;
  float range = 0;
  // Seen before the crowd's update, to tell afterwards whether it looked them up itself.
  bool watched = false;
  float center[3] = {};
  float pos[3] = {};
  dtPolyRef posRef = 0;
};

struct NavSystem::Impl {
  std::optional<NavMesh> mesh;
  std::unique_ptr<dtCrowd, CrowdFree> crowd;
  int capacity = 0;
  std::vector<Walls> walls;  // per crowd slot
  int slotsUsed = 0;         // no agent has had a slot at or past this one
  std::unique_ptr<NavCrowdStep> step;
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
  newObstacles_.emplace_back(obstacle);
}

bool NavSystem::CollectInput(NavBuildInput& input, std::vector<NavSurface*>& surfaces, std::vector<NavObstacle*>& obstacles) {
  for (SceneObject* o : scene_.Objects()) {
    for (const auto& c : o->Components()) {
      if (auto* s = dynamic_cast<NavSurface*>(c.get())) surfaces.push_back(s);
      if (auto* b = dynamic_cast<NavObstacle*>(c.get())) obstacles.push_back(b);
    }
  }
  if (surfaces.size() != 1) return false;
  surfaces[0]->FillInput(input);
  for (NavObstacle* b : obstacles) input.Obstacles.push_back(b->WorldBox());
  return true;
}

void NavSystem::UpdateTiles() {
  NavMesh& mesh = *impl_->mesh;
  for (const Ref<NavObstacle>& b : newObstacles_) {
    if (const NavObstacle* obstacle = b.Get()) dirtyTiles_.push_back(mesh.TilesUnder(obstacle->WorldBox()));
  }
  newObstacles_.clear();
  if (dirtyTiles_.empty()) return;
  NavBuildInput input;
  std::vector<NavSurface*> surfaces;
  std::vector<NavObstacle*> obstacles;
  if (!CollectInput(input, surfaces, obstacles)) {
    dirtyTiles_.clear();  // no surface to bake from: keep what was baked
    return;
  }
  // Every tile of one obstacle in the same frame, so a new building blocks
  // the way at once; more obstacles wait for the next frames once a frame
  // has its share of tiles.
  std::vector<int> batch;
  size_t groups = 0;
  while (groups < dirtyTiles_.size() && (groups == 0 || batch.size() + dirtyTiles_[groups].size() <= kTilesPerFrame)) {
    for (int t : dirtyTiles_[groups]) {
      if (std::find(batch.begin(), batch.end(), t) == batch.end()) batch.push_back(t);
    }
    ++groups;
  }
  dirtyTiles_.erase(dirtyTiles_.begin(), dirtyTiles_.begin() + static_cast<std::ptrdiff_t>(groups));
  if (impl_->crowd) LookUpAllWallsInFull();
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
      float pos[3];
      ToArray(here.point, pos);
      edit->corridor.reset(here.ref, pos);
      dtVcopy(edit->npos, pos);
      edit->boundary.reset();
      ForgetWalls(a->crowdIndex_);
    }
    a->targetRef_ = 0;
    RequestDestination(*a);
  }
}

Result<void> NavSystem::BakeFromScene(bool requested) {
  bakeDue_ = false;
  std::vector<NavSurface*> surfaces;
  std::vector<NavObstacle*> obstacles;
  for (SceneObject* o : scene_.Objects()) {
    for (const auto& c : o->Components()) {
      if (auto* s = dynamic_cast<NavSurface*>(c.get())) surfaces.push_back(s);
      if (auto* b = dynamic_cast<NavObstacle*>(c.get())) obstacles.push_back(b);
    }
  }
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
  NavBuildInput input;
  surfaces[0]->FillInput(input);
  for (NavObstacle* b : obstacles) input.Obstacles.push_back(b->WorldBox());
  Result<NavMesh> baked = NavMesh::Bake(input);
  if (!baked) return fail("NavSurface on '" + surfaces[0]->Object().Name() + "': " + baked.Error());

  ++bakeSerial_;
  newObstacles_.clear();
  dirtyTiles_.clear();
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
  impl_->walls.clear();
  impl_->slotsUsed = 0;
  impl_->capacity = 0;
  if (!impl_->mesh) return;
  capacity = std::max(capacity, kInitialCapacity);
  while (capacity < static_cast<int>(agents_.size()) + 1) capacity *= 2;

  impl_->crowd = NewCrowd(capacity);
  if (!impl_->crowd) return;
  impl_->capacity = capacity;
  impl_->walls.assign(static_cast<size_t>(capacity), Walls{});
  impl_->slotsUsed = 0;
  std::vector<NavAgent*> agents = agents_;
  for (NavAgent* a : agents) JoinCrowd(*a);
}

std::unique_ptr<dtCrowd, NavSystem::CrowdFree> NavSystem::NewCrowd(int capacity) {
  float maxRadius = std::max(0.1f, impl_->mesh->Settings().AgentRadius);
  for (NavAgent* a : agents_) maxRadius = std::max(maxRadius, Clamped(a->radius_, 0.01f));
  // The crowd's neighbour grid has cells of three times the radius it is
  // given: with the agents' own radius a neighbour query walks some sixty
  // cells, most of a crowded frame. Cells as wide as the query's reach make
  // it four to nine. The crowd also looks this far (twice the radius) for
  // the surface under an agent whose polygon is gone, which is no worse.
  const float gridRadius = maxRadius * kQueryRadii / 3;
  std::unique_ptr<dtCrowd, CrowdFree> crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(capacity, gridRadius, &NavMeshAccess::Mesh(*impl_->mesh))) {
    bakeError_ = "DetourCrowd could not be set up for " + std::to_string(capacity) + " agents";
    Log::Warning("Navigation bake failed: " + bakeError_);
    return nullptr;
  }
  // Avoidance presets from coarse to fine, as Detour's own demo sets them.
  dtObstacleAvoidanceParams params = *crowd->getObstacleAvoidanceParams(0);
  const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    params.velBias = 0.5f;
    params.adaptiveDivs = presets[i][0];
    params.adaptiveRings = presets[i][1];
    params.adaptiveDepth = presets[i][2];
    crowd->setObstacleAvoidanceParams(i, &params);
  }
  impl_->step->Attach(NavMeshAccess::Mesh(*impl_->mesh));
  return crowd;
}

bool NavSystem::GrowCrowd() {
  // Detour cannot enlarge a crowd: a new one twice the size takes every
  // agent into the same slot (the slot order is the crowd's update order)
  // with its position, velocity, path and goal, so walks go on undisturbed.
  int oldCapacity = impl_->capacity;
  auto grown = NewCrowd(oldCapacity * 2);
  if (!grown) return false;
  dtCrowd& old = *impl_->crowd;
  std::vector<int> placeholders;
  for (int i = 0; i < oldCapacity; ++i) {
    const dtCrowdAgent* src = old.getAgent(i);
    int idx = grown->addAgent(src->npos, &src->params);
    assert(idx == i && "a grown crowd fills its slots in order");
    if (!src->active) {
      placeholders.push_back(idx);
      continue;
    }
    dtCrowdAgent* dst = grown->getEditableAgent(idx);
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
        grown->requestMoveTarget(idx, src->targetRef, src->targetPos);
        break;
      case DT_CROWDAGENT_TARGET_VELOCITY:
        grown->requestMoveVelocity(idx, src->targetPos);
        break;
      default:
        dst->targetState = src->targetState;
        dst->targetRef = src->targetRef;
        dtVcopy(dst->targetPos, src->targetPos);
        dst->targetReplan = src->targetReplan;
        break;
    }
  }
  for (int idx : placeholders) grown->removeAgent(idx);
  impl_->crowd = std::move(grown);
  impl_->walls.assign(static_cast<size_t>(oldCapacity) * 2, Walls{});  // the grown crowd looks every agent's walls up afresh
  impl_->capacity = oldCapacity * 2;
  return true;
}

void NavSystem::JoinCrowd(NavAgent& a) {
  if (!impl_->crowd) return;
  NavMeshAccess::Hit hit = NavMeshAccess::Nearest(*impl_->mesh, a.Node().Position());
  if (!hit.ref) return;  // the node is not at a finite point
  dtCrowdAgentParams p = ParamsFor(a, false);
  float pos[3];
  ToArray(hit.point, pos);
  int idx = impl_->crowd->addAgent(pos, &p);
  if (idx < 0 && GrowCrowd()) idx = impl_->crowd->addAgent(pos, &p);
  if (idx < 0) return;
  ForgetWalls(idx);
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
  const NavMesh& mesh = *impl_->mesh;
  // A chase asks for the same point frame after frame (a target standing to
  // fight): its nearest surface point is known while the surface is unchanged.
  if (a.nearestSerial_ != surfaceSerial_ || std::memcmp(&a.nearestAsked_, &a.destination_, sizeof(Vec3)) != 0) {
    NavMeshAccess::Hit found = NavMeshAccess::Nearest(mesh, a.destination_);
    a.nearestAsked_ = a.destination_;
    a.nearestRef_ = found.ref;
    a.nearestPoint_ = found.point;
    a.nearestSerial_ = surfaceSerial_;
  }
  NavMeshAccess::Hit hit{a.nearestRef_, a.nearestPoint_};
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.crowdIndex_);
  if (!hit.ref) {
    a.status_ = NavPathStatus::Invalid;
    ClearPath(a);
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
    if (!impl_->crowd->requestMoveTarget(a.crowdIndex_, hit.ref, pos)) {
      a.status_ = NavPathStatus::Invalid;
      SetWalking(a, false);
      return false;
    }
  }
  SetWalking(a, true);
  return true;
}

void NavSystem::Hold(NavAgent& a) {
  SetWalking(a, false);
  if (a.crowdIndex_ < 0 || !impl_->crowd) return;
  impl_->crowd->resetMoveTarget(a.crowdIndex_);
  dtCrowdAgent* ag = impl_->crowd->getEditableAgent(a.crowdIndex_);
  StandStill(*ag);
  a.held_ = ToVec(ag->npos);
  a.heldRef_ = ag->corridor.getFirstPoly();
}

void NavSystem::ClearPath(NavAgent& a) {
  SetWalking(a, false);
  if (a.crowdIndex_ < 0 || !impl_->crowd) return;
  impl_->crowd->resetMoveTarget(a.crowdIndex_);
}

void NavSystem::SetWalking(NavAgent& a, bool walking) {
  a.moving_ = walking;
  SetAvoiding(a, walking);
}

void NavSystem::SetAvoiding(NavAgent& a, bool avoiding) {
  if (a.avoiding_ == avoiding) return;
  a.avoiding_ = avoiding;
  ParamsChanged(a);
}

void NavSystem::ParamsChanged(NavAgent& a) {
  if (a.crowdIndex_ < 0 || !impl_->crowd) return;
  dtCrowdAgentParams p = ParamsFor(a, a.avoiding_);
  impl_->crowd->updateAgentParameters(a.crowdIndex_, &p);
}

bool NavSystem::Relocate(NavAgent& a) {
  if (!a.registered_ || !impl_->crowd) return impl_->mesh.has_value() || bakeError_.empty();
  if (a.crowdIndex_ >= 0) impl_->crowd->removeAgent(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.moving_ = false;
  JoinCrowd(a);
  return a.crowdIndex_ >= 0;
}

Vec3 NavSystem::VelocityOf(const NavAgent& a) const {
  if (a.crowdIndex_ < 0 || !impl_->crowd || a.stopped_) return {};
  return ToVec(impl_->crowd->getAgent(a.crowdIndex_)->vel);
}

float NavSystem::RemainingDistanceOf(const NavAgent& a) const {
  if (!a.hasDestination_ || a.status_ == NavPathStatus::Invalid) return 0;
  if (a.crowdIndex_ < 0 || !impl_->crowd) return 0;
  const dtCrowdAgent* ag = impl_->crowd->getAgent(a.crowdIndex_);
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
  if (impl_->mesh && (!newObstacles_.empty() || !dirtyTiles_.empty())) UpdateTiles();
  if (!impl_->crowd || !(dt > 0)) return;
  FollowMovedNodes();
  int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxSubstep)), 1, kMaxSubsteps);
  float h = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    StandInWalls();
    if (crowdsOwnUpdate_) {
      impl_->crowd->update(h, nullptr);
    } else {
      impl_->step->Update(*impl_->crowd, h, AgentCount());
    }
    NoteCrowdWalls();
    AfterCrowdUpdate();
  }
  WriteNodes(dt);
}

NavSystem::Walls& NavSystem::WallsOf(int crowdIndex) {
  std::vector<Walls>& walls = impl_->walls;
  if (static_cast<size_t>(crowdIndex) >= walls.size()) walls.resize(static_cast<size_t>(crowdIndex) + 1);
  return walls[static_cast<size_t>(crowdIndex)];
}

void NavSystem::ForgetWalls(int crowdIndex) {
  if (crowdIndex >= 0) WallsOf(crowdIndex) = Walls{};
}

void NavSystem::LookUpWallsInFull(int crowdIndex) {
  Walls& w = WallsOf(crowdIndex);
  if (!w.standIn) return;
  dtCrowd& crowd = *impl_->crowd;
  // The crowd's own query: it keeps nothing between its updates.
  auto* query = const_cast<dtNavMeshQuery*>(crowd.getNavMeshQuery());
  dtLocalBoundary& walls = crowd.getEditableAgent(crowdIndex)->boundary;
  float center[3];
  dtVcopy(center, walls.getCenter());
  walls.update(w.ref, center, w.range, query, crowd.getFilter(0));
  w.standIn = false;
}

void NavSystem::LookUpAllWallsInFull() {
  for (int i = 0; i < static_cast<int>(impl_->walls.size()); ++i) {
    LookUpWallsInFull(i);
    impl_->walls[static_cast<size_t>(i)].known = false;  // the surface is about to change under them
  }
}

void NavSystem::StandInWalls() {
  dtCrowd& crowd = *impl_->crowd;
  auto* query = const_cast<dtNavMeshQuery*>(crowd.getNavMeshQuery());
  const dtQueryFilter* filter = crowd.getFilter(0);
  for (int i = 0; i < impl_->slotsUsed; ++i) {
    Walls& w = impl_->walls[static_cast<size_t>(i)];
    w.watched = false;
    dtCrowdAgent* ag = crowd.getEditableAgent(i);
    if (!ag->active || ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
    dtLocalBoundary& walls = ag->boundary;
    const dtPolyRef ref = ag->corridor.getFirstPoly();
    if (fullWallLookups_ || (ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
      // The crowd keeps these up to date itself.
      LookUpWallsInFull(i);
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

void NavSystem::NoteCrowdWalls() {
  dtCrowd& crowd = *impl_->crowd;
  for (int i = 0; i < impl_->slotsUsed; ++i) {
    Walls& w = impl_->walls[static_cast<size_t>(i)];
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

void NavSystem::PrefetchAhead(size_t i) const {
  // A crowd's agents, their entries in the crowd and their nodes lie all
  // over the heap: each is asked for a few agents before its turn, the agent
  // itself further ahead, so that its entry's place is known by then.
  constexpr size_t kAhead = 6;
  if (i + 2 * kAhead < agents_.size()) __builtin_prefetch(agents_[i + 2 * kAhead]);
  if (i + kAhead >= agents_.size()) return;
  const NavAgent* next = agents_[i + kAhead];
  if (next->crowdIndex_ >= 0 && impl_->crowd) __builtin_prefetch(impl_->crowd->getAgent(next->crowdIndex_)->npos);
  __builtin_prefetch(&next->Node());
}

void NavSystem::FollowMovedNodes() {
  // Someone placed the object by hand (a spawn, a tween): the agent goes with it.
  std::vector<NavAgent*> moved;
  for (size_t i = 0; i < agents_.size(); ++i) {
    PrefetchAhead(i);
    NavAgent* a = agents_[i];
    if (a->crowdIndex_ >= 0 && (a->Node().Position() - a->lastWritten_).SqrLength() > kMovedSqr) moved.push_back(a);
  }
  for (NavAgent* a : moved) Relocate(*a);
}

void NavSystem::AfterCrowdUpdate() {
  dtCrowd& crowd = *impl_->crowd;
  for (size_t i = 0; i < agents_.size(); ++i) {
    PrefetchAhead(i);
    NavAgent* a = agents_[i];
    if (a->crowdIndex_ < 0) continue;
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
      continue;
    }
    if (!a->moving_) continue;
    switch (ag->targetState) {
      case DT_CROWDAGENT_TARGET_VALID: {
        const float left = RemainingDistanceOf(*a);
        // Avoidance samples velocities against the neighbours and the walls
        // nearby; with no agent within reach it would only shy from walls
        // that the path keeps clear of anyway. An agent alone follows its
        // path until someone comes within reach (counted at every update).
        SetAvoiding(*a, left > kFinalApproachRadii * Clamped(a->radius_, 0.01f) && ag->nneis > 0);
        if (left <= std::max(Clamped(a->stoppingDistance_, 0), kArriveDistance)) {
          // Arrived: the walk is over; the agent no longer steers back if pushed.
          a->endPoint_ = ToVec(ag->corridor.getTarget());
          crowd.resetMoveTarget(a->crowdIndex_);
          StandStill(*ag);
          SetWalking(*a, false);
          a->arrived_ = true;
        }
        break;
      }
      case DT_CROWDAGENT_TARGET_NONE:
      case DT_CROWDAGENT_TARGET_FAILED:
        SetWalking(*a, false);
        a->status_ = NavPathStatus::Invalid;
        break;
      default:
        break;
    }
  }
}

void NavSystem::WriteNodes(float dt) {
  dtCrowd& crowd = *impl_->crowd;
  for (size_t i = 0; i < agents_.size(); ++i) {
    PrefetchAhead(i);
    NavAgent* a = agents_[i];
    if (a->crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd.getAgent(a->crowdIndex_);
    SceneNode& node = a->Node();
    node.SetPosition(ToVec(ag->npos));
    a->lastWritten_ = node.Position();
    Vec3 flat{ag->vel[0], 0, ag->vel[2]};
    if (!a->stopped_ && flat.SqrLength() > kTurnMinSpeed * kTurnMinSpeed) {
      Quat want = Quat::LookRotation(flat);
      node.SetRotation(Quat::RotateTowards(node.Rotation(), want, Clamped(a->angularSpeed_, 0) * dt));
    }
  }
}

}  // namespace hg
