#pragma once
// Drives the navigation agent of its own object, for authored objects.
#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/nav/NavAgent.h"

namespace hg {

class MoveComponent : public Component {
 public:
  /// Sets the agent's speed (m/s) and angular speed (deg/s), then asks it to
  /// walk to `targetPosition`; false when the agent refused the destination
  /// or the object has no NavAgent. Usable from the first frame on.
  bool Move(Vec3 targetPosition, float speed, float angularSpeed);

  void Start() override;

 private:
  Ref<NavAgent> agent;
};

}  // namespace hg
