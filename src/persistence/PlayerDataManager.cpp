#include "persistence/PlayerDataManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Player.h"
#include "persistence/SaveExtension.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefStore.h"

namespace hg {

void PlayerDataManager::VisitFields(FieldVisitor& v) {
  v.Field("GameData", GameData);
  v.Field("minimalSecondsToSave", minimalSecondsToSave);
}

PrefStore* PlayerDataManager::Store() const { return GetScene().GetService<PrefStore>(); }

PlayerPersistantData& PlayerDataManager::GetPlayerData() {
  if (!loaded_) LoadPlayerData();
  return playerPersistantData;
}

void PlayerDataManager::LoadPlayerData() {
  loaded_ = true;
  PrefStore* store = Store();
  if (store) {
    auto loaded = SaveExtension::Load(saveId, PlayerPersistantData{}, *store);
    playerPersistantData = std::move(loaded.Value);
    if (!loaded.Ok()) {
      // Never lose the player's progress: keep the text aside before any save
      // overwrites it, then go on with a new game.
      std::string aside = saveId + kUnreadableSuffix;
      // A text that was read in part goes on with the fields that fit.
      const std::string goesOn = loaded.Partial ? "the fields named take their defaults" : "a new game starts";
      if (loaded.UnreadableText && store->SetString(aside, *loaded.UnreadableText) && store->Flush()) {
        Log::Warning("Saved progress could not be read (" + *loaded.Error + "); it is kept under \"" + aside +
                     "\" and " + goesOn);
      } else {
        Log::Warning("Saved progress could not be read (" + *loaded.Error + "); " + goesOn);
      }
    }
  } else {
    Log::Warning("No preference store: progress is neither loaded nor saved");
  }
  const PlayerPersistantData& d = playerPersistantData;
  Player* player = Player::Instance();
  if (player && player->PlayerData) {
    if (d.Money > 0) player->PlayerData->MoneyStartCount = d.Money;
    if (d.Wood > 0) player->PlayerData->WoodStartCount = d.Wood;
    player->Money = player->PlayerData->MoneyStartCount;
    player->Wood = player->PlayerData->WoodStartCount;
  }
  if (Game* game = Game::Instance()) game->CurrentDay = std::max(1, d.CurrentDay);
  if (GameData) GameData->FirstStart = d.FirstStart;
}

void PlayerDataManager::SavePlayerData() {
  lastTimeSave = static_cast<float>(Now());
  PlayerPersistantData& d = GetPlayerData();
  if (Player* player = Player::Instance()) {
    d.Money = player->Money;
    d.Wood = player->Wood;
  }
  if (Game* game = Game::Instance()) d.CurrentDay = game->CurrentDay;
  if (GameData) d.FirstStart = GameData->FirstStart;
  PrefStore* store = Store();
  if (!store) return;
  auto saved = SaveExtension::Save(d, saveId, *store);
  if (!saved) {
    Log::Warning("Progress could not be saved: " + saved.Error());
    return;
  }
  if (!store->Flush()) Log::Warning("Progress could not be saved: " + store->LastError());
}

void PlayerDataManager::TrySave() {
  if (static_cast<float>(Now()) - lastTimeSave > static_cast<float>(minimalSecondsToSave)) SavePlayerData();
}

void PlayerDataManager::Start() {
  EventManager* hub = EventManager::Instance();
  if (!hub) return;
  hub->onDayStart().Subscribe(this, &PlayerDataManager::SavePlayerData);
  hub->onNightStart().Subscribe(this, &PlayerDataManager::SavePlayerData);
  hub->onMoneyUpdate().Subscribe(this, &PlayerDataManager::TrySave);
  hub->onWoodUpdate().Subscribe(this, &PlayerDataManager::TrySave);
}

void PlayerDataManager::OnApplicationQuit() { SavePlayerData(); }

}  // namespace hg
