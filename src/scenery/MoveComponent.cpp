/*
 * Finds the NavAgent on its own object in Start and passes it speeds and a destination; before
 * Start, Move returns false.
 */
#include "scenery/MoveComponent.h"

#include "platform/scene/SceneObject.h"
#include "platform/nav/NavAgent.h"

namespace hg {

void MoveComponent::Start() { agent.Set(Object().GetComponent<NavAgent>()); }

bool MoveComponent::Move(Vec3 targetPosition, float speed, float angularSpeed) {
  NavAgent* a = agent.Get();
  if (!a) return false;
  a->SetSpeed(speed);
  a->SetAngularSpeed(angularSpeed);
  return a->SetDestination(targetPosition);
}

}  // namespace hg
