/*
 * Offsets the node's current world position by two random draws; with radius 2 and the marker at x
 * 10, x falls between 8 and 12.
 */
#include "scenery/DefaultPositionComponent.h"

#include "platform/scene/Random.h"
#include "platform/scene/SceneNode.h"

namespace hg {

Vec3 DefaultPositionComponent::GetRandomPositionWithinRadius() const {
  const float dx = Random::Range(-radius, radius);  // drawn before dz: same seed, same points
  const float dz = Random::Range(-radius, radius);
  const Vec3 p = Node().Position();
  return {p.x + dx, p.y, p.z + dz};
}

void DefaultPositionComponent::VisitFields(FieldVisitor& v) { v.Field("radius", radius); }

}  // namespace hg
