#pragma once
// What a Collider asked for, checked once when it enters the world.
#include "platform/physics/shapes/VolumeShape.h"
#include "platform/scene/Math.h"

namespace hg {

class Collider;

struct ShapeSpec {
  ColliderShape shape = ColliderShape::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};
  float radius = 0.5f;
  float height = 2.f;
  Vec3 center{};

  /// The collider's authored shape; a size that is not a number above 0 or a
  /// centre that is not finite is replaced by its default, with a warning
  /// naming the object and the field.
  static ShapeSpec Read(const Collider& c);
  /// The shape at the object's world `scale`.
  VolumeShape AtScale(Vec3 scale) const { return VolumeShape::Scaled(shape, halfExtents, radius, height, scale); }
};

}  // namespace hg
