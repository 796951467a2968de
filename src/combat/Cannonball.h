#pragma once
// A tower's projectile. Fire launches it from the muzzle on a ballistic arc
// that lands on where the target stood at the moment of firing; when it
// touches the ground (tag "Floor") or an enemy (tag "Enemy", or its body
// "EnemyBody") it explodes, and every enemy with a volume within its blast
// radius takes the towers house's current damage once; an enemy already
// dying is spared. The blast values come from its own TowerData record.
//
// Content: the template's object carries a PhysicsBody (authored kinematic,
// so it rests until fired), one trigger collision volume (the first Collider
// on the object) and this component with its TowerData.
#include "combat/TowerData.h"
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TuningAsset.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace hg {

class SceneNode;

class Cannonball : public Component {
 public:
  /// Horizontal speed of every shot, world units per second.
  static constexpr float kHorizontalSpeed = 17.5f;
  /// Downward gravity the launch assumes, world units per second squared.
  static constexpr float kGravity = 9.8f;
  /// Shortest flight, seconds: a target (nearly) straight below or above the
  /// muzzle is reached in this time instead of at the full horizontal speed.
  static constexpr float kMinFlightTime = 0.1f;
  /// A ball still flying after this many seconds (it missed the ground) is removed.
  static constexpr float kMaxFlightTime = 10.f;

  /// The blast's record: DamageRadius and ExplosionEffect (authored on the template).
  TuningRef<::hg::TowerData> TowerData;

  /// Velocity (world units per second) that takes a ball from `from` to
  /// `target` at kHorizontalSpeed under kGravity, in single precision. Targets
  /// closer than kHorizontalSpeed * kMinFlightTime horizontally are reached
  /// in kMinFlightTime at a lower horizontal speed (no division by zero).
  static Vec3 LaunchVelocity(Vec3 from, Vec3 target);

  /// Places the ball at `firePosition` (position and rotation), hands it to
  /// the physics world and launches it at `target`'s current position.
  void Fire(const SceneNode& firePosition, const SceneNode& target);

  void VisitFields(FieldVisitor& v) override;
  /// Finds its PhysicsBody and collision volume.
  void Awake() override;
  /// Removes a launched ball that flew too long or fell out of the world.
  void Update() override;
  /// Explodes on contact with an object tagged "Floor", "Enemy" or "EnemyBody".
  void OnTriggerEnter(Collider& other) override;

 private:
  void Die();
  /// Damages each enemy in the blast once; returns how many were damaged.
  int CheckForEnemyToDamageThem();

  Ref<PhysicsBody> body_;
  Ref<Collider> volume_;
  bool launched_ = false;
  bool exploded_ = false;
  float flightTime_ = 0;
};

}  // namespace hg
