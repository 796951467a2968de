#pragma once
// Rays and sphere overlaps over the world's volumes: the broadphase offers
// the volumes whose bounds are met, each is then tested exactly against its
// shape (VolumeShape) where Bullet last placed it.
#include <optional>
#include <vector>

#include "platform/physics/CollisionLayers.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Math.h"

class btBroadphaseInterface;

namespace hg {

class Collider;

class VolumeQueries {
 public:
  /// Queries over `broadphase`, whose objects carry WorldVolume or other
  /// PhysicsProxy records (only volumes are found); it must outlive this.
  explicit VolumeQueries(btBroadphaseInterface& broadphase) : broadphase_(broadphase) {}

  /// The nearest volume on the ray from `origin` (finite) along `direction`
  /// (unit length) on `layers`; equal distances go to the earlier created
  /// volume. Nothing when none is hit.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, TriggerHits triggers, LayerMask layers) const;
  /// Every volume on `layers` the sphere (finite, radius ≥ 0) reaches, in
  /// creation order, each once.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius, TriggerHits triggers, LayerMask layers) const;

 private:
  btBroadphaseInterface& broadphase_;
};

}  // namespace hg
