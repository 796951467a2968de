#pragma once
// A collision volume on a scene object: a box, sphere or upright capsule,
// offset from the object's origin. Volumes are what rays and sphere queries
// find, and touching volumes where one is a trigger (and each sees the
// other's layer) are reported to both objects' components as trigger
// entries (Component::OnTriggerEnter).
//
// How a volume moves: on an object with a PhysicsBody it moves with the body;
// otherwise it follows its object's node at every physics step, unless it is
// flagged IsStatic, in which case its placement is read when it enters the
// world (and once more at the next physics step) and never again.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/physics/CollisionLayers.h"
#include "platform/physics/shapes/VolumeShape.h"

namespace hg {

class PhysicsSystem;

class Collider : public Component {
 public:
  Collider();

  /// Authored "shape": "box", "sphere" or "capsule".
  ColliderShape Shape = ColliderShape::Box;
  /// Authored "halfExtents": half the box's size along its local axes, world
  /// units before the object's scale; each above 0.
  Vec3 HalfExtents{0.5f, 0.5f, 0.5f};
  /// Authored "radius": sphere or capsule radius, above 0.
  float Radius = 0.5f;
  /// Authored "height": capsule length from tip to tip along the local y
  /// axis; at most 2 × Radius makes it a sphere.
  float Height = 2.f;
  /// Authored "center": offset of the shape from the object's origin, in the
  /// object's local space.
  Vec3 Center{};
  /// Authored "isTrigger": contacts with this volume are reported as trigger
  /// entries, and it never pushes bodies.
  bool IsTrigger = false;
  /// Authored "isStatic": the volume never moves after entering the world.
  bool IsStatic = false;
  /// Authored "layer": the collision layer the volume sits on ("Default"
  /// unless named).
  std::string Layer{CollisionLayers::kDefault};
  /// Authored "mask": the layers whose volumes this one meets (both must see
  /// each other's layer); empty, the default, sees every layer. A detector
  /// that sees only what it looks for keeps crowds of its own kind from
  /// making pairs.
  std::vector<std::string> Mask;

  /// Authored "enabled". A disabled volume touches nothing and no query finds
  /// it; enabling it again makes every contact it then has a new entry.
  void SetEnabled(bool enabled);
  bool Enabled() const { return enabled_; }
  /// True while the volume takes part in the world: enabled, its object
  /// active, and not destroyed.
  bool InWorld() const { return inWorld_; }

  /// The shape and placement fields above are read when the volume enters
  /// the world; changes take effect at its next enable.
  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;
  void EnterWorld();
  void LeaveWorld();

  std::uint64_t serial_;    // creation order: the order of queries and entries
  std::string badShapeName_;  // an authored shape name we could not read
  bool enabled_ = true;
  bool hostEnabled_ = false;  // between the scene's OnEnable and OnDisable
  bool inWorld_ = false;
};

}  // namespace hg
