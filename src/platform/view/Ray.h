#pragma once
// A half-line in the world: where a tap on the screen points into the scene.
#include "platform/scene/Math.h"

namespace hg {

struct Ray {
  Vec3 origin;
  /// Unit length.
  Vec3 direction = Vec3::Forward();

  /// The point `distance` world units along the ray.
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace hg
