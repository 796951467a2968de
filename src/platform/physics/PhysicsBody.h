#pragma once
// A simulated rigid body: while not kinematic the physics world moves its
// object under gravity (0, -9.8, 0) and writes the result to the object's node
// after every physics step; while kinematic it follows the node instead.
//
// Its shape is made of the enabled Colliders on the same object: the solid
// ones push and are pushed by other solid volumes and bodies; a body with
// trigger volumes only (a projectile) passes through everything and only
// reports entries. The body turns about its node's origin.
//
// Bad numbers never reach the simulation: a velocity or node placement that
// is not finite is refused with a warning naming the object; a body that
// leaves the world's bounds (any |coordinate| > 10000, or y < -1000) is
// reported once and frozen where it stopped.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"

namespace hg {

class PhysicsSystem;

class PhysicsBody : public Component {
 public:
  /// Authored "mass" in kilograms, above 0 (a bad value is reported and 1 is used).
  float Mass = 1.f;

  /// Authored "isKinematic". A kinematic body follows its node and is not
  /// moved by gravity or contacts.
  bool IsKinematic() const { return kinematic_; }
  /// Takes effect at the next physics step; a body that stops being
  /// kinematic starts from its node's placement with its current velocities.
  void SetKinematic(bool kinematic);

  /// World units per second. While the body is simulated, the value after the
  /// latest physics step (or the one last set since).
  Vec3 LinearVelocity() const { return linearVelocity_; }
  /// Applied at the next physics step; refused with a warning when not finite.
  void SetLinearVelocity(Vec3 velocity);
  /// Radians per second about each world axis, applied at the next physics
  /// step; refused with a warning when not finite.
  void SetAngularVelocity(Vec3 velocity);

  /// True once the body left the world's bounds (or its numbers broke) and
  /// was stopped. Moving its node back inside the bounds or setting its
  /// kinematic flag lets it go on.
  bool Frozen() const { return frozen_; }

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;
  friend class WorldBodies;
  void Leave();

  Vec3 linearVelocity_{};
  Vec3 angularVelocity_{};
  bool kinematic_ = false;
  bool velocityChanged_ = false;  // to be handed to the simulation
  bool frozen_ = false;
  bool inWorld_ = false;
};

}  // namespace hg
