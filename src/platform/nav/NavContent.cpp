/*
 * Binds component types to string names in the caller's registry; changing a string breaks content
 * that uses the old name.
 */
#include "platform/nav/NavContent.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"

namespace hg {

void RegisterNavContent(ComponentRegistry& registry) {
  registry.Add<NavSurface>("NavSurface");
  registry.Add<NavObstacle>("NavObstacle");
  registry.Add<NavAgent>("NavAgent");
}

}  // namespace hg
