/*
 * Registers the save manager and the injector under the names by which scene content can refer to
 * them.
 */
#include "persistence/PersistenceContent.h"

#include "persistence/HouseDataInjector.h"
#include "persistence/PlayerDataManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace hg {

void RegisterPersistenceContent(ComponentRegistry& registry) {
  registry.Add<PlayerDataManager>("PlayerDataManager");
  registry.Add<HouseDataInjector>("HouseDataInjector");
}

}  // namespace hg
