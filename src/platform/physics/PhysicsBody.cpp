/*
 * Keeps a rigid body's authored and requested state and its membership in the scene's
 * PhysicsSystem. The velocity setters only store a finite value and raise velocityChanged_,
 * leaving the simulation to pick it up at a step. Enabling joins the world; disabling and
 * destroying both leave it through one path guarded by inWorld_.
 */
#include "platform/physics/PhysicsBody.h"

#include <cstdio>
#include <string>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/physics/PhysicsSystem.h"

namespace hg {
namespace {

std::string Describe(Vec3 v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", v.x, v.y, v.z);
  return buf;
}

}  // namespace

void PhysicsBody::VisitFields(FieldVisitor& v) {
  v.Field("mass", Mass);
  v.Field("isKinematic", kinematic_);
}

void PhysicsBody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // A body outside the world only stores the flag; AddBody receives the body with it already set.
  if (inWorld_) PhysicsSystem::Of(GetScene()).BodyChanged(*this);
}

void PhysicsBody::SetLinearVelocity(Vec3 velocity) {
  if (!velocity.IsFinite()) {
    Log::Warning("PhysicsBody on '" + Object().Name() + "': linear velocity " + Describe(velocity) +
                 " is not a finite number; ignored");
    return;
  }
  linearVelocity_ = velocity;
  velocityChanged_ = true;
}

void PhysicsBody::SetAngularVelocity(Vec3 velocity) {
  if (!velocity.IsFinite()) {
    Log::Warning("PhysicsBody on '" + Object().Name() + "': angular velocity " + Describe(velocity) +
                 " is not a finite number; ignored");
    return;
  }
  angularVelocity_ = velocity;
  velocityChanged_ = true;
}

void PhysicsBody::OnEnable() {
  if (inWorld_) return;
  PhysicsSystem::Of(GetScene()).AddBody(*this);
  inWorld_ = true;
}

void PhysicsBody::OnDisable() { Leave(); }
void PhysicsBody::OnDestroy() { Leave(); }

void PhysicsBody::Leave() {
  if (!inWorld_) return;
  // Cleared first, so OnDestroy after OnDisable finds nothing left to do.
  inWorld_ = false;
  // GetSystem, not Of: Of would add a physics world to a scene that has none.
  if (PhysicsSystem* world = GetScene().GetSystem<PhysicsSystem>()) world->RemoveBody(*this);
}

}  // namespace hg
