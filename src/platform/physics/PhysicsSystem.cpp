#include "platform/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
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
#include "platform/physics/Collider.h"
#include "platform/physics/Describe.h"
#include "platform/physics/LayeredBroadphase.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/ShapeSpec.h"
#include "platform/physics/TriggerEntries.h"
#include "platform/physics/VolumeQueries.h"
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
// Box margins are kept below a fifth of the smallest half extent, so thin
// boxes keep their size.
constexpr float kBoxMargin = 0.04f;
// Stand-in shape of a body that has no volume: it collides with nothing.
constexpr float kBareBodyRadius = 0.05f;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

bool OutOfBounds(Vec3 p) {
  return std::fabs(p.x) > PhysicsSystem::kWorldHalfSize || std::fabs(p.y) > PhysicsSystem::kWorldHalfSize ||
         std::fabs(p.z) > PhysicsSystem::kWorldHalfSize || p.y < PhysicsSystem::kWorldFloor;
}

// Bullet gets the same sizes the exact queries test.
std::unique_ptr<btCollisionShape> MakeShape(const VolumeShape& d) {
  switch (d.Kind()) {
    case ColliderShape::Sphere: return std::make_unique<btSphereShape>(d.Radius());
    case ColliderShape::Capsule: return std::make_unique<btCapsuleShape>(d.Radius(), 2 * d.HalfSegment());
    case ColliderShape::Box: break;
  }
  Vec3 h = d.HalfExtents();
  auto box = std::make_unique<btBoxShape>(ToBt(h));
  box->setMargin(std::min(kBoxMargin, 0.2f * std::min({h.x, h.y, h.z})));
  return box;
}

struct Body final : Proxy {
  Body() : Proxy(Kind::Body) {}
  PhysicsBody* component = nullptr;  // registered from OnEnable to OnDisable
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> rigid;
  bool inBullet = false;
  bool rebuild = true;
  Vec3 writtenPosition{};  // what the last step wrote to the node
  Quat writtenRotation{};
  Vec3 frozenAt{};
  bool badPoseReported = false;
  size_t index = 0;  // in Impl::bodyList
};

}  // namespace

struct PhysicsSystem::Impl {
  // Declaration order is teardown order reversed: the filter outlives the
  // broadphase's pair cache, the world goes before what it uses.
  std::unique_ptr<btOverlapFilterCallback> filter = MakePairFilter();
  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcherOwned = MakeDispatcher(config);
  btCollisionDispatcher& dispatcher = *dispatcherOwned;
  std::unique_ptr<btBroadphaseInterface> broadphaseOwned = MakeLayeredBroadphase();
  btBroadphaseInterface& broadphase = *broadphaseOwned;
  VolumeQueries queries{broadphase};
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::unordered_map<const Collider*, std::unique_ptr<Volume>> volumes;
  std::vector<Volume*> volumeList;
  std::unordered_map<const PhysicsBody*, std::unique_ptr<Body>> bodies;
  std::vector<Body*> bodyList;
  std::unordered_map<const SceneObject*, Body*> bodyOfObject;
  TriggerEntries entries;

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
    for (Body* b : bodyList) {
      if (b->inBullet) world.removeRigidBody(b->rigid.get());
    }
  }

  // --- volumes ---

  void InsertVolume(Volume& v) {
    world.addCollisionObject(v.object.get());
    v.inBullet = true;
  }

  void Reinsert(Volume& v) {
    // Flags the broadphase filtered on changed: let it make the pairs afresh.
    if (!v.inBullet) return;
    world.removeCollisionObject(v.object.get());
    world.addCollisionObject(v.object.get());
  }

  /// Moves the volume to where its node is; false when the node's numbers are bad.
  bool Place(Volume& v, bool updateAabb) {
    const SceneNode& node = v.collider->Node();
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
      v.shape = MakeShape(v.dims);
      v.object->setCollisionShape(v.shape.get());
    }
    btTransform t(ToBt(r), ToBt(p + r * v.spec.center.Scale(s)));
    v.object->setWorldTransform(t);
    if (!v.inBullet) {
      InsertVolume(v);  // computes its bounds
    } else if (updateAabb) {
      world.updateSingleAabb(v.object.get());
    }
    return true;
  }

  /// Every volume that follows its node; static ones only until placed twice.
  void PlaceFollowers(bool updateAabb) {
    for (Volume* v : volumeList) {
      if (v->collider->IsStatic && v->placed && !v->onBody) continue;
      if (Place(*v, updateAabb)) v->placed = true;
    }
  }

  // --- bodies ---

  void SetVolumesOnBody(const SceneObject* owner, bool onBody) {
    for (Volume* v : volumeList) {
      if (v->owner != owner || v->onBody == onBody) continue;
      v->onBody = onBody;
      Reinsert(*v);
    }
  }

  void RemoveRigid(Body& b) {
    if (b.inBullet) world.removeRigidBody(b.rigid.get());
    b.inBullet = false;
  }

  void Freeze(Body& b, const std::string& why) {
    PhysicsBody& c = *b.component;
    Log::Warning("PhysicsBody on '" + c.Object().Name() + "' " + why + "; it is frozen there");
    RemoveRigid(b);
    c.frozen_ = true;
    c.linearVelocity_ = {};
    c.angularVelocity_ = {};
    c.velocityChanged_ = false;
    b.frozenAt = c.Node().Position();
  }

  /// A fresh rigid body from the body's flags and its object's volumes.
  void Build(Body& b) {
    PhysicsBody& c = *b.component;
    SceneObject& o = c.Object();
    RemoveRigid(b);
    b.rigid.reset();
    b.shape.reset();
    b.parts.clear();
    b.rebuild = false;
    c.frozen_ = false;

    std::vector<const Volume*> solids, triggers;
    for (const Volume* v : volumeList) {
      if (v->owner == &o) (v->trigger ? triggers : solids).push_back(v);
    }
    std::sort(solids.begin(), solids.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    std::sort(triggers.begin(), triggers.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
    // A body with only trigger volumes still needs a shape for its mass; it
    // then takes no part in contacts.
    const std::vector<const Volume*>& used = solids.empty() ? triggers : solids;
    b.solid = !solids.empty();
    b.dynamic = !c.kinematic_;

    Vec3 scale = c.Node().LossyScale();
    if (!scale.IsFinite()) scale = Vec3::One();
    b.shape = std::make_unique<btCompoundShape>(false, static_cast<int>(std::max<size_t>(1, used.size())));
    for (const Volume* v : used) {
      b.parts.push_back(MakeShape(v->spec.AtScale(scale)));
      btTransform local(btQuaternion::getIdentity(), ToBt(v->spec.center.Scale(scale)));
      b.shape->addChildShape(local, b.parts.back().get());
    }
    if (used.empty()) {
      b.parts.push_back(std::make_unique<btSphereShape>(kBareBodyRadius));
      b.shape->addChildShape(btTransform::getIdentity(), b.parts.back().get());
    }

    float mass = c.Mass;
    if (!std::isfinite(mass) || mass <= 0) {
      Log::Warning("PhysicsBody on '" + o.Name() + "': mass " + Describe(mass) + " is not a number above 0; using 1");
      mass = 1;
    }
    btVector3 inertia(0, 0, 0);
    if (b.dynamic) b.shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(b.dynamic ? mass : 0, nullptr, b.shape.get(), inertia);
    b.rigid = std::make_unique<btRigidBody>(info);
    b.rigid->setUserPointer(static_cast<Proxy*>(&b));
    int flags = b.rigid->getCollisionFlags();
    if (!b.dynamic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!b.solid) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.rigid->setCollisionFlags(flags);
    // A body at rest must go on reporting what it touches: nobody sleeps.
    b.rigid->forceActivationState(DISABLE_DEACTIVATION);

    Vec3 p = c.Node().Position();
    Quat r = c.Node().Rotation();
    if (!p.IsFinite() || !r.IsFinite()) {
      Log::Warning("PhysicsBody on '" + o.Name() + "': placement " + Describe(p) +
                   " is not a finite number; it is frozen until its node is placed again");
      c.frozen_ = true;
      b.frozenAt = p;
      return;
    }
    btTransform t(ToBt(r), ToBt(p));
    b.rigid->setWorldTransform(t);
    b.rigid->setInterpolationWorldTransform(t);
    if (b.dynamic) {
      b.rigid->setLinearVelocity(ToBt(c.linearVelocity_));
      b.rigid->setAngularVelocity(ToBt(c.angularVelocity_));
    }
    c.velocityChanged_ = false;
    b.writtenPosition = p;
    b.writtenRotation = r;
    world.addRigidBody(b.rigid.get());
    b.inBullet = true;
  }

  /// Hands the components' changes to the simulation before a step.
  void PrepareBodies() {
    for (Body* b : bodyList) {
      PhysicsBody& c = *b->component;
      SceneNode& node = c.Node();
      if (b->rebuild) {
        Build(*b);
        continue;
      }
      if (c.frozen_) {
        // Moved back inside the world by the game: it may go on.
        Vec3 p = node.Position();
        if (p.IsFinite() && node.Rotation().IsFinite() && !(p == b->frozenAt) && !OutOfBounds(p)) Build(*b);
        continue;
      }
      if (!b->inBullet) continue;
      Vec3 p = node.Position();
      Quat r = node.Rotation();
      bool finite = p.IsFinite() && r.IsFinite();
      if (!finite) {
        if (!b->badPoseReported) {
          Log::Warning("PhysicsBody on '" + c.Object().Name() + "': placement " + Describe(p) +
                       " is not a finite number; ignored");
          b->badPoseReported = true;
        }
      } else {
        b->badPoseReported = false;
      }
      if (!b->dynamic) {
        if (finite) b->rigid->setWorldTransform(btTransform(ToBt(r), ToBt(p)));
        continue;
      }
      // The game placed a simulated body itself (a teleport): start from there.
      bool moved = (p - b->writtenPosition).SqrLength() > 1e-8f ||
                   std::fabs(r.x * b->writtenRotation.x + r.y * b->writtenRotation.y + r.z * b->writtenRotation.z +
                             r.w * b->writtenRotation.w) < 1 - 1e-6f;
      if (finite && moved) {
        btTransform t(ToBt(r), ToBt(p));
        b->rigid->setWorldTransform(t);
        b->rigid->setInterpolationWorldTransform(t);
        b->writtenPosition = p;
        b->writtenRotation = r;
      }
      if (c.velocityChanged_) {
        b->rigid->setLinearVelocity(ToBt(c.linearVelocity_));
        b->rigid->setAngularVelocity(ToBt(c.angularVelocity_));
        c.velocityChanged_ = false;
      }
    }
  }

  bool AnySimulated() const {
    return std::any_of(bodyList.begin(), bodyList.end(), [](const Body* b) { return b->inBullet && b->dynamic; });
  }

  /// Writes the simulated bodies' new placement to their nodes.
  void WriteBackBodies() {
    for (Body* b : bodyList) {
      if (!b->inBullet || !b->dynamic) continue;
      PhysicsBody& c = *b->component;
      const btTransform& t = b->rigid->getWorldTransform();
      Vec3 p = FromBt(t.getOrigin());
      Quat r = FromBt(t.getRotation());
      Vec3 v = FromBt(b->rigid->getLinearVelocity());
      Vec3 w = FromBt(b->rigid->getAngularVelocity());
      if (!p.IsFinite() || !r.IsFinite() || !v.IsFinite() || !w.IsFinite()) {
        Freeze(*b, "got numbers that are not finite from the simulation at " + Describe(b->writtenPosition));
        continue;
      }
      SceneNode& node = c.Node();
      node.SetPosition(p);
      node.SetRotation(r);
      b->writtenPosition = node.Position();
      b->writtenRotation = node.Rotation();
      c.linearVelocity_ = v;
      c.angularVelocity_ = w;
      if (OutOfBounds(p)) Freeze(*b, "left the world's bounds at " + Describe(p));
    }
  }

  // --- trigger entries ---

  std::vector<VolumeTouch> CollectTouching() {
    std::vector<VolumeTouch> out;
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
    return out;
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
  m.PrepareBodies();
  if (m.AnySimulated()) {
    m.PlaceFollowers(false);
    // One step of exactly dt: the scene already runs the fixed rate.
    m.world.stepSimulation(dt, 0, dt);
    m.WriteBackBodies();
  }
  // Volumes go where their nodes are now (bodies included), then the world
  // finds what touches at the end of the step.
  m.PlaceFollowers(false);
  m.world.performDiscreteCollisionDetection();
  m.entries.Step(m.CollectTouching());
}

void PhysicsSystem::SyncTransforms() {
  for (Volume* v : impl_->volumeList) {
    if (v->collider->IsStatic && v->placed && !v->onBody) continue;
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
size_t PhysicsSystem::BodyCount() const { return impl_->bodyList.size(); }

void PhysicsSystem::AddVolume(Collider& collider) {
  Impl& m = *impl_;
  assert(!m.volumes.contains(&collider) && "a volume entered the world twice");
  auto owned = std::make_unique<Volume>();
  Volume& v = *owned;
  v.collider = &collider;
  v.owner = &collider.Object();
  v.serial = collider.serial_;
  v.trigger = collider.IsTrigger;
  v.layer = CollisionLayers::Bit(collider.Layer);
  v.mask = CollisionLayers::Mask(collider.Mask);
  v.spec = ShapeSpec::Read(collider);
  v.object = std::make_unique<btCollisionObject>();
  v.object->setUserPointer(static_cast<Proxy*>(&v));
  int flags = collider.IsStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (v.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  v.object->setCollisionFlags(flags);
  v.object->forceActivationState(DISABLE_DEACTIVATION);
  auto body = m.bodyOfObject.find(v.owner);
  v.onBody = body != m.bodyOfObject.end();
  if (v.onBody) body->second->rebuild = true;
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
  // Whatever it touched, touching it again later is a new entry.
  m.entries.Forget(v.serial);
  if (auto body = m.bodyOfObject.find(v.owner); body != m.bodyOfObject.end()) body->second->rebuild = true;
  Volume* last = m.volumeList.back();
  m.volumeList[v.index] = last;
  last->index = v.index;
  m.volumeList.pop_back();
  m.volumes.erase(it);
}

void PhysicsSystem::AddBody(PhysicsBody& body) {
  Impl& m = *impl_;
  const SceneObject* owner = &body.Object();
  if (m.bodyOfObject.contains(owner)) {
    Log::Warning("PhysicsBody on '" + owner->Name() + "': the object already has a body; this one is not simulated");
    return;
  }
  auto owned = std::make_unique<Body>();
  Body& b = *owned;
  b.component = &body;
  b.owner = owner;
  b.index = m.bodyList.size();
  m.bodyList.push_back(&b);
  m.bodyOfObject[owner] = &b;
  m.bodies.emplace(&body, std::move(owned));
  // Built at the next step, once every volume of the object has come in.
  b.rebuild = true;
  m.SetVolumesOnBody(owner, true);
}

void PhysicsSystem::RemoveBody(PhysicsBody& body) {
  Impl& m = *impl_;
  auto it = m.bodies.find(&body);
  if (it == m.bodies.end()) return;
  Body& b = *it->second;
  m.RemoveRigid(b);
  m.bodyOfObject.erase(b.owner);
  Body* last = m.bodyList.back();
  m.bodyList[b.index] = last;
  last->index = b.index;
  m.bodyList.pop_back();
  const SceneObject* owner = b.owner;
  m.bodies.erase(it);
  m.SetVolumesOnBody(owner, false);
}

void PhysicsSystem::BodyChanged(PhysicsBody& body) {
  auto it = impl_->bodies.find(&body);
  if (it != impl_->bodies.end()) it->second->rebuild = true;
}

}  // namespace hg
