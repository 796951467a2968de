/*
 * Copies a collider's authored shape into a plain value and repairs it on the way, warning about
 * each value it replaces. Only the sizes the chosen shape uses are checked, the rest are copied as
 * they came; the centre is checked for every shape.
 */
#include "platform/physics/ShapeSpec.h"

#include <cmath>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Describe.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {

ShapeSpec ShapeSpec::Read(const Collider& c) {
  const std::string who = "Collider on '" + c.Object().Name() + "': ";
  auto positive = [&](float& value, float fallback, const char* what) {
    // NaN fails the comparison by itself; infinity would pass it.
    if (std::isfinite(value) && value > 0) return;
    Log::Warning(who + what + " " + Describe(value) + " is not a number above 0; using " + Describe(fallback));
    value = fallback;
  };
  ShapeSpec s;
  s.shape = c.Shape;
  s.halfExtents = c.HalfExtents;
  s.radius = c.Radius;
  s.height = c.Height;
  s.center = c.Center;
  switch (s.shape) {
    case ColliderShape::Box:
      positive(s.halfExtents.x, 0.5f, "half extent x");
      positive(s.halfExtents.y, 0.5f, "half extent y");
      positive(s.halfExtents.z, 0.5f, "half extent z");
      break;
    case ColliderShape::Sphere:
      positive(s.radius, 0.5f, "radius");
      break;
    case ColliderShape::Capsule:
      positive(s.radius, 0.5f, "radius");
      // The radius is repaired first since this fallback is built from it: radius -1 becomes 0.5,
      // so a bad height becomes 1.
      positive(s.height, 2 * s.radius, "height");
      break;
  }
  if (!s.center.IsFinite()) {
    Log::Warning(who + "center " + Describe(s.center) + " is not a finite number; using (0, 0, 0)");
    s.center = {};
  }
  return s;
}

}  // namespace hg
