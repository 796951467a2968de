#include "platform/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/scene/Log.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/physics/BulletFilters.h"
#include "platform/physics/BulletShapes.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Describe.h"
#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/ShapeSpec.h"
#include "platform/physics/StaleBounds.h"
#include "platform/physics/TriggerEntries.h"
#include "platform/physics/VolumeQueries.h"
#include "platform/physics/VolumeWorld.h"
#include "platform/physics/WorldBodies.h"
#include "platform/physics/WorldVolume.h"
#include "platform/physics/shapes/VolumeShape.h"

namespace hg {
namespace {

using Proxy = PhysicsProxy;
using Volume = WorldVolume;

// Surfaces less than this apart count as touching: Bullet also keeps contact
// points for shapes that are just apart, and an exact face-to-face contact
// comes out as a tiny distance of either sign.
constexpr btScalar kTouchSlop = VolumeShape::kTouchSlop;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }

// Byte for byte, so that even a zero changing its sign counts as a move
// (padding included: a difference there costs an update, never a miss).
bool SameBits(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof(btTransform)) == 0; }

// Bullet's pools of contact manifolds and pair algorithms are allocated and
// written through when the world is made, 4,096 of each by default (4.4 MB
// resident for the whole run). A village has a few hundred touching pairs at
// most (the shipped one a handful); a pair beyond the pool gets its block
// from the heap instead.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

}  // namespace

struct PhysicsSystem::Impl {
  // Declaration order is teardown order reversed: the filter outlives the
  // broadphase's pair cache, the world goes before what it uses.
  std::unique_ptr<btOverlapFilterCallback> filter = MakePairFilter();
  btDefaultCollisionConfiguration config{PoolSizes()};
  std::unique_ptr<btCollisionDispatcher> dispatcherOwned = MakeDispatcher(config);
  btCollisionDispatcher& dispatcher = *dispatcherOwned;
  std::unique_ptr<btBroadphaseInterface> broadphaseOwned = MakeLayeredBroadphase();
  btBroadphaseInterface& broadphase = *broadphaseOwned;
  VolumeQueries queries{broadphase};
  btSequentialImpulseConstraintSolver solver;
  StaleBounds stale;
  std::unique_ptr<btDiscreteDynamicsWorld> worldOwned = MakeVolumeWorld(dispatcher, broadphase, solver, config, stale);
  btDiscreteDynamicsWorld& world = *worldOwned;

  std::unordered_map<const Collider*, std::unique_ptr<Volume>> volumes;
  std::vector<Volume*> volumeList;
  WorldBodies bodies{world, volumeList};
  TriggerEntries entries;
  std::vector<const SceneObject*> riders;  // reused from step to step
  std::vector<VolumeTouch> touchBuffer;    // reused from step to step

  Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(filter.get());
    world.setGravity(ToBt(kGravity));
  }

  ~Impl() {
    // Bullet's world forgets objects only when asked, and must do so before
    // they are freed.
    for (Volume* v : volumeList) {
      if (v->inBullet) world.removeCollisionObject(v->object.get());
    }
    // The bodies leave the world when `bodies` is destroyed, right after.
  }

  // --- volumes ---

  void InsertVolume(Volume& v) {
    // Bullet enters it with its shape's bare bounds; the next pass widens
    // them by the contact threshold.
    world.addCollisionObject(v.object.get());
    v.inBullet = true;
    stale.Mark(v);
  }

  void Reinsert(Volume& v) {
    // Flags the broadphase filtered on changed: let it make the pairs afresh.
    if (!v.inBullet) return;
    world.removeCollisionObject(v.object.get());
    InsertVolume(v);
  }

  /// Moves the volume to where its node is; false when the node's numbers are bad.
  bool Place(Volume& v, bool updateAabb) {
    // Through the owner, not the collider: a crowd's colliders stay out of the
    // cache from one step to the next.
    const SceneNode& node = v.owner->Node();
    Vec3 p = node.Position();
    Quat r = node.Rotation();
    Vec3 s = node.LossyScale();
    if (!p.IsFinite() || !r.IsFinite() || !s.IsFinite()) {
      if (!v.badPoseReported) {
        Log::Warning("Collider on '" + v.collider->Object().Name() + "': placement " + Describe(p) +
                     " is not a finite number; the volume stays where it was");
        v.badPoseReported = true;
      }
      return false;
    }
    v.badPoseReported = false;
    if (!(s == v.scale) && v.inBullet) {
      world.removeCollisionObject(v.object.get());
      v.inBullet = false;
    }
    if (!(s == v.scale) || !v.shape) {
      v.scale = s;
      v.dims = v.spec.AtScale(s);
      v.shape = MakeBulletShape(v.dims);
      v.contactReach = v.shape->getContactBreakingThreshold(gContactBreakingThreshold);
      v.object->setCollisionShape(v.shape.get());
    }
    btTransform t(ToBt(r), ToBt(p + r * v.spec.center.Scale(s)));
    if (!v.inBullet) {
      v.object->setWorldTransform(t);
      InsertVolume(v);
      return true;
    }
    // A volume handed the very numbers it has keeps its bounds: most of a
    // village stands still from one step to the next.
    if (!SameBits(t, v.object->getWorldTransform())) {
      v.object->setWorldTransform(t);
      stale.Mark(v);
    }
    if (updateAabb && v.boundsStale) {
      world.updateSingleAabb(v.object.get());
      StaleBounds::Clear(v);
    }
    return true;
  }

  /// A static volume already placed stays where it is (unless it rides a body).
  static bool Settled(const Volume& v) { return v.isStatic && v.placed && !v.onBody; }

  /// Every volume that follows its node; static ones only until placed twice.
  void PlaceFollowers(bool updateAabb) {
    // A crowd's volumes, their nodes and Bullet objects lie all over the
    // heap, and each placement waits on them in turn: they are asked for a
    // few volumes ahead, the volume itself further ahead still.
    constexpr size_t kAhead = 6;
    const size_t n = volumeList.size();
    for (size_t i = 0; i < n; ++i) {
      if (i + 2 * kAhead < n) __builtin_prefetch(volumeList[i + 2 * kAhead]);
      if (i + kAhead < n) {
        const Volume* next = volumeList[i + kAhead];
        __builtin_prefetch(&next->owner->Node());
        __builtin_prefetch(next->object.get());
      }
      Volume* v = volumeList[i];
      if (Settled(*v)) continue;
      if (Place(*v, updateAabb)) v->placed = true;
    }
  }

  /// The volumes a simulation step may have moved (MarkRiders), after it:
  /// nothing else runs during the step, so every other node is where the
  /// placement before it found it.
  void PlaceRiders() {
    for (Volume* v : volumeList) {
      if (!v->ridesStep || Settled(*v)) continue;
      if (Place(*v, false)) v->placed = true;
    }
  }

  /// The object gained or lost its body: its volumes leave the pushing to it,
  /// or take it back.
  void SetVolumesOnBody(const SceneObject* owner, bool onBody) {
    for (Volume* v : volumeList) {
      if (v->owner != owner || v->onBody == onBody) continue;
      v->onBody = onBody;
      Reinsert(*v);
    }
  }

  /// Marks the volumes a simulation step may move: those of a simulated
  /// body's object and of the objects below it.
  void MarkRiders() {
    riders.clear();
    bodies.SimulatedObjects(riders);
    for (size_t i = 0; i < riders.size(); ++i) {
      for (const SceneObject* child : riders[i]->Node().Children()) riders.push_back(child);
    }
    std::sort(riders.begin(), riders.end());
    for (Volume* v : volumeList) v->ridesStep = std::binary_search(riders.begin(), riders.end(), v->owner);
  }

  // --- trigger entries ---

  /// Every touching pair of volumes into `out` (emptied first).
  void CollectTouching(std::vector<VolumeTouch>& out) {
    out.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const Proxy* pa = ProxyOf(m->getBody0());
      const Proxy* pb = ProxyOf(m->getBody1());
      if (!pa || !pb || pa->kind != Proxy::Kind::Volume || pb->kind != Proxy::Kind::Volume) continue;
      bool touches = false;
      for (int j = 0; j < m->getNumContacts() && !touches; ++j) touches = m->getContactPoint(j).getDistance() <= kTouchSlop;
      if (!touches) continue;
      const auto* a = static_cast<const Volume*>(pa);
      const auto* b = static_cast<const Volume*>(pb);
      if (b->serial < a->serial) std::swap(a, b);
      out.push_back({a->serial, b->serial, a->collider, b->collider, a->trigger || b->trigger});
    }
  }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {}
PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Of(Scene& scene) {
  if (PhysicsSystem* s = scene.GetSystem<PhysicsSystem>()) return *s;
  return scene.AddSystem(std::make_unique<PhysicsSystem>());
}

void PhysicsSystem::FixedStep(Scene&, float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& m = *impl_;
  m.bodies.Prepare();
  const bool stepped = m.bodies.AnySimulated();
  if (stepped) {
    m.PlaceFollowers(false);
    // One step of exactly dt: the scene already runs the fixed rate. Its
    // collision pass is for the bodies; the pass below finds what touches.
    m.MarkRiders();
    SetPairPass(m.dispatcher, PairPass::Moving);
    m.world.stepSimulation(dt, 0, dt);
    SetPairPass(m.dispatcher, PairPass::Every);
    m.bodies.WriteBack();
  }
  // Volumes go where their nodes are now (bodies included), then the world
  // finds what touches at the end of the step.
  if (stepped) {
    m.PlaceRiders();
  } else {
    m.PlaceFollowers(false);
  }
  m.world.performDiscreteCollisionDetection();
  m.CollectTouching(m.touchBuffer);
  m.entries.Step(m.touchBuffer);
}

void PhysicsSystem::SyncTransforms() {
  for (Volume* v : impl_->volumeList) {
    if (Impl::Settled(*v)) continue;
    impl_->Place(*v, true);
  }
}

std::optional<RaycastHit> PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, TriggerHits triggers,
                                                 LayerMask layers) const {
  if (!origin.IsFinite() || !direction.IsFinite() || direction.SqrLength() <= 0) {
    Log::Warning("Raycast from " + Describe(origin) + " along " + Describe(direction) +
                 " refused: the numbers are not finite or the direction is zero");
    return std::nullopt;
  }
  if (impl_->volumeList.empty()) return std::nullopt;
  return impl_->queries.Raycast(origin, direction.Normalized(), triggers, layers);
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(Vec3 center, float radius, TriggerHits triggers,
                                                    LayerMask layers) const {
  if (!center.IsFinite() || !std::isfinite(radius) || radius < 0) {
    Log::Warning("OverlapSphere at " + Describe(center) + " with radius " + Describe(radius) +
                 " refused: the numbers are not finite or the radius is negative");
    return {};
  }
  return impl_->queries.OverlapSphere(center, radius, triggers, layers);
}

size_t PhysicsSystem::VolumeCount() const { return impl_->volumeList.size(); }
size_t PhysicsSystem::BodyCount() const { return impl_->bodies.Count(); }

void PhysicsSystem::AddVolume(Collider& collider) {
  Impl& m = *impl_;
  assert(!m.volumes.contains(&collider) && "a volume entered the world twice");
  auto owned = std::make_unique<Volume>();
  Volume& v = *owned;
  v.collider = &collider;
  v.owner = &collider.Object();
  v.serial = collider.serial_;
  v.trigger = collider.IsTrigger;
  v.isStatic = collider.IsStatic;
  v.layer = CollisionLayers::Bit(collider.Layer);
  v.mask = CollisionLayers::Mask(collider.Mask);
  v.spec = ShapeSpec::Read(collider);
  v.object = std::make_unique<btCollisionObject>();
  v.object->setUserPointer(static_cast<Proxy*>(&v));
  int flags = collider.IsStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (v.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  v.object->setCollisionFlags(flags);
  v.object->forceActivationState(DISABLE_DEACTIVATION);
  v.onBody = m.bodies.Has(v.owner);
  m.bodies.VolumesChanged(v.owner);
  v.index = m.volumeList.size();
  m.volumeList.push_back(&v);
  m.volumes.emplace(&collider, std::move(owned));
  m.Place(v, true);
}

void PhysicsSystem::RemoveVolume(Collider& collider) {
  Impl& m = *impl_;
  auto it = m.volumes.find(&collider);
  if (it == m.volumes.end()) return;
  Volume& v = *it->second;
  if (v.inBullet) m.world.removeCollisionObject(v.object.get());
  m.stale.Forget(v);
  // Whatever it touched, touching it again later is a new entry.
  m.entries.Forget(v.serial);
  m.bodies.VolumesChanged(v.owner);
  Volume* last = m.volumeList.back();
  m.volumeList[v.index] = last;
  last->index = v.index;
  m.volumeList.pop_back();
  m.volumes.erase(it);
}

void PhysicsSystem::AddBody(PhysicsBody& body) {
  if (impl_->bodies.Add(body)) impl_->SetVolumesOnBody(&body.Object(), true);
}

void PhysicsSystem::RemoveBody(PhysicsBody& body) {
  if (const SceneObject* owner = impl_->bodies.Remove(body)) impl_->SetVolumesOnBody(owner, false);
}

void PhysicsSystem::BodyChanged(PhysicsBody& body) { impl_->bodies.Changed(body); }

}  // namespace hg
