#include "platform/physics/BulletShapes.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/shapes/VolumeShape.h"

namespace hg {
namespace {

// Box margins are kept below a fifth of the smallest half extent, so thin
// boxes keep their size.
constexpr float kBoxMargin = 0.04f;

}  // namespace

std::unique_ptr<btCollisionShape> MakeBulletShape(const VolumeShape& d) {
  switch (d.Kind()) {
    case ColliderShape::Sphere: return std::make_unique<btSphereShape>(d.Radius());
    case ColliderShape::Capsule: return std::make_unique<btCapsuleShape>(d.Radius(), 2 * d.HalfSegment());
    case ColliderShape::Box: break;
  }
  Vec3 h = d.HalfExtents();
  auto box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
  box->setMargin(std::min(kBoxMargin, 0.2f * std::min({h.x, h.y, h.z})));
  return box;
}

}  // namespace hg
