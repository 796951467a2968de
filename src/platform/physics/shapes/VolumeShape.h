#pragma once
// The exact shape of a collision volume at its object's world scale, and the
// tests the game makes against it exactly: a ray's first entry and whether a
// sphere reaches it. Everything here is in the shape's own space: centred on
// the origin, unrotated, a capsule upright along y.
#include <optional>

#include "platform/scene/Math.h"

namespace hg {

enum class ColliderShape { Box, Sphere, Capsule };

/// Where a ray first enters a shape, in the shape's space.
struct ShapeRayHit {
  /// From the ray's origin to the entry point, in world units (≥ 0).
  float distance = 0;
  /// Outward surface normal at the entry point, unit length.
  Vec3 normal{};
};

class VolumeShape {
 public:
  /// Surfaces less than this apart (world units) count as touching.
  static constexpr float kTouchSlop = 1e-3f;
  /// No dimension comes out smaller than this, whatever the size or scale.
  static constexpr float kMinSize = 1e-3f;

  /// A unit box (half extents 0.5).
  VolumeShape() = default;
  /// The authored shape (sizes positive, as checked by the caller) at the
  /// object's `scale`, sign ignored: a sphere takes the largest axis, a
  /// capsule x/z for its radius and y for its height.
  static VolumeShape Scaled(ColliderShape shape, Vec3 halfExtents, float radius, float height, Vec3 scale);

  /// Box, sphere or capsule.
  ColliderShape Kind() const { return kind_; }
  /// Box: half its size along each axis.
  Vec3 HalfExtents() const { return half_; }
  /// Sphere or capsule radius.
  float Radius() const { return radius_; }
  /// Capsule: half the straight part along y (0 makes it a sphere).
  float HalfSegment() const { return halfSegment_; }

  /// First entry of the ray `origin` + t·`direction` (direction unit length,
  /// t ≥ 0) into the shape; nothing when it misses or starts inside.
  std::optional<ShapeRayHit> Raycast(Vec3 origin, Vec3 direction) const;
  /// Whether a sphere at `center` of `radius` (≥ 0) reaches the shape, within
  /// kTouchSlop.
  bool TouchesSphere(Vec3 center, float radius) const;

 private:
  ColliderShape kind_ = ColliderShape::Box;
  Vec3 half_{0.5f, 0.5f, 0.5f};
  float radius_ = 0.5f;
  float halfSegment_ = 0;
};

}  // namespace hg
