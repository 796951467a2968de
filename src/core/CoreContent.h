#pragma once
// The game core's component and tuning types, by the names content uses.
#include "platform/scene/ComponentRegistry.h"

namespace hg {

/// Adds EventManager, Game, Player, UIManager, EntitiesManager and the
/// PlayerData and GameData tuning types to `registry`.
void RegisterCoreContent(ComponentRegistry& registry);

}  // namespace hg
