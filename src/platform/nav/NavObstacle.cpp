/*
 * Announces the obstacle to the scene's NavSystem on Awake and converts its authored box to world
 * space when the bake asks.
 */
#include "platform/nav/NavObstacle.h"

#include <cmath>

#include "platform/scene/Scene.h"
#include "platform/nav/NavSystem.h"

namespace hg {

void NavObstacle::VisitFields(FieldVisitor& v) {
  v.Field("size", size_);
  v.Field("center", center_);
}

void NavObstacle::Awake() { NavSystem::Of(GetScene()).ObstacleAppeared(*this); }

NavBox NavObstacle::WorldBox() const {
  const SceneNode& n = Node();
  Vec3 s = n.LossyScale();
  NavBox box;
  box.Center = n.TransformPoint(center_);
  // Absolute values keep a mirrored node's edges positive: size 2 at scale -3 gives 6.
  box.Size = {std::fabs(size_.x * s.x), std::fabs(size_.y * s.y), std::fabs(size_.z * s.z)};
  box.Rotation = n.Rotation();
  // A negative authored size stays negative so the bake reports it.
  if (size_.x < 0 || size_.y < 0 || size_.z < 0) box.Size = size_;
  return box;
}

}  // namespace hg
