/*
 * Ties the type names that content uses to the physics component classes; changing a string breaks
 * content that names it.
 */
#include "platform/physics/PhysicsContent.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/TriggerVolume.h"

namespace hg {

void RegisterPhysicsContent(ComponentRegistry& registry) {
  registry.Add<Collider>("Collider");
  registry.Add<TriggerVolume>("TriggerVolume");
  registry.Add<PhysicsBody>("PhysicsBody");
}

}  // namespace hg
