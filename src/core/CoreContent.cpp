/*
 * Binds each core class to the string that content refers to it by, components through Add and
 * tuning records through AddTuning; changing a string breaks content that still uses the old one.
 */
#include "core/CoreContent.h"

#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/GameData.h"
#include "core/Player.h"
#include "core/PlayerData.h"
#include "core/UIManager.h"

namespace hg {

void RegisterCoreContent(ComponentRegistry& registry) {
  registry.Add<EventManager>("EventManager");
  registry.Add<Game>("Game");
  registry.Add<Player>("Player");
  registry.Add<UIManager>("UIManager");
  registry.Add<EntitiesManager>("EntitiesManager");
  registry.AddTuning<PlayerData>("PlayerData");
  registry.AddTuning<GameData>("GameData");
}

}  // namespace hg
