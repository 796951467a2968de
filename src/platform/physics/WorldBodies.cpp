/*
 * Ties each registered PhysicsBody to a Bullet rigid body and carries placement both ways around a
 * simulation step. Add only books a body; Prepare, ahead of the step, builds it or passes on what
 * the game changed, and WriteBack copies the results to the nodes afterwards. Changes to a body or
 * its volumes just set a rebuild flag. The records are owned by bodies_, while list_ and byObject_
 * point at them, so all three must change together. A body whose numbers or position go bad is
 * frozen: it stays registered but leaves Bullet.
 */
#include "platform/physics/WorldBodies.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/physics/BulletShapes.h"
#include "platform/physics/Describe.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/WorldVolume.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {

struct WorldBody final : PhysicsProxy {
  WorldBody() : PhysicsProxy(Kind::Body) {}
  PhysicsBody* component = nullptr;  // registered from OnEnable to OnDisable
  // Members are destroyed in reverse order, so the rigid body goes before the compound shape it
  // uses, and that before the child shapes it points to. Keep parts, shape and rigid in this
  // order.
  std::vector<std::unique_ptr<btCollisionShape>> parts;
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> rigid;
  bool inBullet = false;
  bool rebuild = true;
  Vec3 writtenPosition{};  // what the last step wrote to the node
  Quat writtenRotation{};
  // The node's position when the body was frozen; Prepare compares against it to see whether the
  // game has moved the node since.
  Vec3 frozenAt{};
  bool badPoseReported = false;
  size_t index = 0;  // in WorldBodies::list_
};

namespace {

// Stand-in shape of a body that has no volume: it collides with nothing.
constexpr float kBareBodyRadius = 0.05f;

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// NaN makes every comparison here false and so counts as inside; callers check for finite numbers
// first.
bool OutOfBounds(Vec3 p) {
  return std::fabs(p.x) > PhysicsSystem::kWorldHalfSize || std::fabs(p.y) > PhysicsSystem::kWorldHalfSize ||
         std::fabs(p.z) > PhysicsSystem::kWorldHalfSize || p.y < PhysicsSystem::kWorldFloor;
}

}  // namespace

WorldBodies::WorldBodies(btDiscreteDynamicsWorld& world, const std::vector<WorldVolume*>& volumes)
    : world_(world), volumes_(volumes) {}

WorldBodies::~WorldBodies() {
  // Bullet's world forgets objects only when asked, and must do so before
  // they are freed.
  for (WorldBody* b : list_) {
    if (b->inBullet) world_.removeRigidBody(b->rigid.get());
  }
}

// One body per object: a second one gets false and no record, so a later Remove or Changed for it
// finds nothing.
bool WorldBodies::Add(PhysicsBody& body) {
  const SceneObject* owner = &body.Object();
  if (byObject_.contains(owner)) {
    Log::Warning("PhysicsBody on '" + owner->Name() + "': the object already has a body; this one is not simulated");
    return false;
  }
  auto owned = std::make_unique<WorldBody>();
  WorldBody& b = *owned;
  b.component = &body;
  b.owner = owner;
  b.index = list_.size();
  list_.push_back(&b);
  byObject_[owner] = &b;
  // Moving the unique_ptr leaves the record where it is, so the pointers stored above stay valid.
  bodies_.emplace(&body, std::move(owned));
  // Built at the next step, once every volume of the object has come in.
  b.rebuild = true;
  return true;
}

const SceneObject* WorldBodies::Remove(PhysicsBody& body) {
  auto it = bodies_.find(&body);
  if (it == bodies_.end()) return nullptr;
  WorldBody& b = *it->second;
  RemoveRigid(b);
  byObject_.erase(b.owner);
  // The last entry fills the gap, which avoids a search but changes the order: removing A from A,
  // B, C leaves C, B, with C's index now 0. Removing the last entry just writes it over itself.
  WorldBody* last = list_.back();
  list_[b.index] = last;
  last->index = b.index;
  list_.pop_back();
  // Copied out first, because the erase frees the record b refers to.
  const SceneObject* owner = b.owner;
  bodies_.erase(it);
  return owner;
}

void WorldBodies::Changed(PhysicsBody& body) {
  auto it = bodies_.find(&body);
  if (it != bodies_.end()) it->second->rebuild = true;
}

void WorldBodies::VolumesChanged(const SceneObject* owner) {
  if (auto it = byObject_.find(owner); it != byObject_.end()) it->second->rebuild = true;
}

// Takes the body out of the simulation but keeps the btRigidBody; a second call does nothing.
void WorldBodies::RemoveRigid(WorldBody& b) {
  if (b.inBullet) world_.removeRigidBody(b.rigid.get());
  b.inBullet = false;
}

// The record stays in list_, so this may be called while WriteBack walks the list. Clearing
// velocityChanged_ also drops a velocity the game had set but Prepare had not yet passed on.
void WorldBodies::Freeze(WorldBody& b, const std::string& why) {
  PhysicsBody& c = *b.component;
  Log::Warning("PhysicsBody on '" + c.Object().Name() + "' " + why + "; it is frozen there");
  RemoveRigid(b);
  c.frozen_ = true;
  c.linearVelocity_ = {};
  c.angularVelocity_ = {};
  c.velocityChanged_ = false;
  b.frozenAt = c.Node().Position();
}

// A fresh rigid body from the body's flags and its object's volumes.
void WorldBodies::Build(WorldBody& b) {
  PhysicsBody& c = *b.component;
  SceneObject& o = c.Object();
  // Users go before what they use: the rigid body leaves the world and is freed, then the
  // compound, then its children.
  RemoveRigid(b);
  b.rigid.reset();
  b.shape.reset();
  b.parts.clear();
  b.rebuild = false;
  c.frozen_ = false;

  std::vector<const WorldVolume*> solids, triggers;
  for (const WorldVolume* v : volumes_) {
    if (v->owner == &o) (v->trigger ? triggers : solids).push_back(v);
  }
  // Creation order makes the compound's children come out the same whatever the order of volumes_.
  std::sort(solids.begin(), solids.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  std::sort(triggers.begin(), triggers.end(), [](auto* x, auto* y) { return x->serial < y->serial; });
  // A body with only trigger volumes still needs a shape for its mass; it
  // then takes no part in contacts.
  const std::vector<const WorldVolume*>& used = solids.empty() ? triggers : solids;
  b.solid = !solids.empty();
  b.dynamic = !c.kinematic_;

  Vec3 scale = c.Node().LossyScale();
  if (!scale.IsFinite()) scale = Vec3::One();
  b.shape = std::make_unique<btCompoundShape>(false, static_cast<int>(std::max<size_t>(1, used.size())));
  for (const WorldVolume* v : used) {
    b.parts.push_back(MakeBulletShape(v->spec.AtScale(scale)));
    // The offset is scaled along with the size: a centre at (0, 1, 0) under scale (2, 2, 2) sits
    // at (0, 2, 0).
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
  // A kinematic body keeps zero inertia and is given mass 0 below, so forces do not move it.
  if (b.dynamic) b.shape->calculateLocalInertia(mass, inertia);
  btRigidBody::btRigidBodyConstructionInfo info(b.dynamic ? mass : 0, nullptr, b.shape.get(), inertia);
  b.rigid = std::make_unique<btRigidBody>(info);
  // Cast to the base before it becomes a void pointer, so that reading it back as a PhysicsProxy
  // gives the right address.
  b.rigid->setUserPointer(static_cast<PhysicsProxy*>(&b));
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
  // The starting point for spotting teleports; with an older pose left here, the next Prepare
  // would take this placement for a move by the game.
  b.writtenPosition = p;
  b.writtenRotation = r;
  world_.addRigidBody(b.rigid.get());
  b.inBullet = true;
}

void WorldBodies::Prepare() {
  for (WorldBody* b : list_) {
    PhysicsBody& c = *b->component;
    SceneNode& node = c.Node();
    // Comes before the frozen check, so a requested rebuild also gives a frozen body a new start.
    // Build reads the node's pose and the velocities itself, so nothing is left to pass on.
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
      // Warns once for each run of bad placements; a finite one arms the warning again.
      if (!b->badPoseReported) {
        Log::Warning("PhysicsBody on '" + c.Object().Name() + "': placement " + Describe(p) +
                     " is not a finite number; ignored");
        b->badPoseReported = true;
      }
    } else {
      b->badPoseReported = false;
    }
    if (!b->dynamic) {
      // A kinematic body follows its node, so the pose is passed on without looking for a change.
      if (finite) b->rigid->setWorldTransform(btTransform(ToBt(r), ToBt(p)));
      continue;
    }
    // The game placed a simulated body itself (a teleport): start from there.
    bool moved = (p - b->writtenPosition).SqrLength() > 1e-8f ||
                 std::fabs(r.x * b->writtenRotation.x + r.y * b->writtenRotation.y + r.z * b->writtenRotation.z +
                           r.w * b->writtenRotation.w) < 1 - 1e-6f;
    // The limits absorb rounding: a squared shift of 1e-8 is a distance of 0.0001. The rotation
    // test takes the absolute dot product because q and -q are the same rotation. A teleport
    // changes the pose only; the velocity carries on unless it was set too.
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

// Kinematic and frozen bodies do not count, nor do those still waiting for their first Build.
bool WorldBodies::AnySimulated() const {
  return std::any_of(list_.begin(), list_.end(), [](const WorldBody* b) { return b->inBullet && b->dynamic; });
}

void WorldBodies::SimulatedObjects(std::vector<const SceneObject*>& out) const {
  for (const WorldBody* b : list_) {
    if (b->inBullet && b->dynamic) out.push_back(b->owner);
  }
}

void WorldBodies::WriteBack() {
  for (WorldBody* b : list_) {
    if (!b->inBullet || !b->dynamic) continue;
    PhysicsBody& c = *b->component;
    const btTransform& t = b->rigid->getWorldTransform();
    Vec3 p = FromBt(t.getOrigin());
    Quat r = FromBt(t.getRotation());
    Vec3 v = FromBt(b->rigid->getLinearVelocity());
    Vec3 w = FromBt(b->rigid->getAngularVelocity());
    // Tested before anything is written, so the node keeps its last pose and the numbers do not
    // spread into the scene.
    if (!p.IsFinite() || !r.IsFinite() || !v.IsFinite() || !w.IsFinite()) {
      Freeze(*b, "got numbers that are not finite from the simulation at " + Describe(b->writtenPosition));
      continue;
    }
    SceneNode& node = c.Node();
    node.SetPosition(p);
    node.SetRotation(r);
    // Read back from the node instead of using p, so that Prepare compares like with like and
    // rounding inside the node is not taken for a teleport.
    b->writtenPosition = node.Position();
    b->writtenRotation = node.Rotation();
    c.linearVelocity_ = v;
    c.angularVelocity_ = w;
    // Comes last: Freeze records the position just written to the node and zeroes the velocities
    // just stored.
    if (OutOfBounds(p)) Freeze(*b, "left the world's bounds at " + Describe(p));
  }
}

}  // namespace hg
