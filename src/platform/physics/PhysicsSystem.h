#pragma once
// The scene's physics world. Each physics step (0.02 s, after the components'
// FixedUpdate) it
//   1. places static and kinematic volumes and kinematic bodies where their
//      nodes are,
//   2. advances the simulated bodies by exactly one step under gravity
//      (0, -9.8, 0) and writes their placement back to their nodes,
//   3. finds every pair of volumes that touch now, and for each pair that did
//      not touch at the previous step, has at least one trigger and whose
//      volumes see each other's layer (Collider::Mask), calls
//      OnTriggerEnter on every component of both (active) objects, each
//      receiving the other's volume. Pairs are delivered ordered by the
//      creation order of their earlier volume, then of their later one; the
//      earlier volume's object hears first. A pair is delivered only if both
//      volumes are still in the world when its turn comes.
// Two volumes of one object never touch each other.
//
// Queries look at enabled volumes on active objects only, where they stood at
// the last physics step or when they entered the world (call SyncTransforms()
// first to see nodes moved since).
#include <memory>
#include <optional>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/SceneSystem.h"
#include "platform/physics/CollisionLayers.h"

namespace hg {

class Collider;
class PhysicsBody;
class Scene;
class SceneObject;

/// Whether a query also finds trigger volumes.
enum class TriggerHits { Include, Ignore };

/// The nearest volume a ray hit. The pointers are valid for the current
/// frame; keep a Ref<Collider> to hold on to the volume longer.
struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;
  /// Where the ray met the volume's surface, in world space.
  Vec3 point{};
  /// Surface normal at `point`, unit length.
  Vec3 normal{};
  /// From the ray's origin to `point`, in world units.
  float distance = 0;
};

class PhysicsSystem final : public SceneSystem {
 public:
  /// Bodies beyond these bounds are frozen with a warning.
  static constexpr float kWorldHalfSize = 10000.f;
  static constexpr float kWorldFloor = -1000.f;
  static constexpr Vec3 kGravity{0.f, -9.8f, 0.f};

  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// The scene's physics world, added on first use.
  static PhysicsSystem& Of(Scene& scene);

  /// One physics step of `dt` seconds (see the top of this file).
  void FixedStep(Scene& scene, float dt) override;

  /// The nearest volume on the ray from `origin` along `direction` (any
  /// length but zero), however far. A ray starting inside a volume does not
  /// hit that volume. Nothing when no volume is hit or the numbers are not
  /// finite (with a warning). Only volumes on `layers` count.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, TriggerHits triggers = TriggerHits::Include,
                                    LayerMask layers = kEveryLayer) const;
  /// Every volume inside or touching the sphere, in creation order, each
  /// once. Empty for a negative or non-finite radius (with a warning); a
  /// radius of 0 finds the volumes containing `center`. Only volumes on
  /// `layers` count.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, TriggerHits triggers = TriggerHits::Include,
                                       LayerMask layers = kEveryLayer) const;

  /// Places every volume that follows its node where the node is now, for
  /// queries made after moving objects within a frame.
  void SyncTransforms();

  /// Volumes and bodies taking part in the world (diagnostics, tests).
  size_t VolumeCount() const;
  size_t BodyCount() const;

 private:
  friend class Collider;
  friend class PhysicsBody;
  struct Impl;
  void AddVolume(Collider& collider);
  void RemoveVolume(Collider& collider);
  void AddBody(PhysicsBody& body);
  void RemoveBody(PhysicsBody& body);
  /// The body's kinematic flag changed.
  void BodyChanged(PhysicsBody& body);

  std::unique_ptr<Impl> impl_;
};

}  // namespace hg
