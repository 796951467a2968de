#include "persistence/PlayerDataManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Player.h"
#include "persistence/SaveExtension.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/PrefStore.h"
#include "platform/store/StoreThread.h"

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
    // A text kept aside by an older build moves into the history.
    const std::string legacy = saveId + kUnreadableSuffix;
    if (auto old = store->Read(legacy); old && old.Value()) saving_->writer.KeepAside(*old.Value(), "unreadable", 0, legacy);
    if (!loaded.Ok()) {
      // Never lose the player's progress: the text is kept in the history
      // before any save may replace it; until it is, nothing is saved. A text
      // that was read in part goes on with the fields that fit.
      const std::string goesOn = loaded.Partial ? "the fields named take their defaults" : "a new game starts";
      if (loaded.UnreadableText) saving_->writer.KeepAside(*loaded.UnreadableText, "unreadable");
      auto kept = saving_->writer.CommitPending(*store, SaveWriter::kFrameWaitMs);
      if (!loaded.UnreadableText) {
        Log::Warning("Saved progress could not be read (" + *loaded.Error + "); " + goesOn);
      } else if (kept) {
        Log::Warning("Saved progress could not be read (" + *loaded.Error +
                     "); it is kept in the save history (see --list-saves) and " + goesOn);
      } else {
        Log::Warning("Saved progress could not be read (" + *loaded.Error + ") and cannot be kept yet (" +
                     kept.Error() + "); " + goesOn + " and the text is kept before the first save");
      }
    } else if (saving_->writer.HasPending()) {
      (void)saving_->writer.CommitPending(*store, SaveWriter::kFrameWaitMs);  // else with the first save
    }
    workUnderWay_.Load(*store);
    houseStores_.Load(*store);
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

void PlayerDataManager::SavePlayerData() { Save(SaveWriter::kFrameWaitMs); }

void PlayerDataManager::Save(int waitMs) {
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
  // In the same transaction: stored money or wood that has paid for work is
  // never without the record of that work.
  std::string work = workUnderWay_.Text(GetScene());
  std::string stores = houseStores_.Text(GetScene());
  std::string text = WriteJson(d);
  Outcome outcome{{}, d.CurrentDay, d.Money, d.Wood};
  StoreThread* thread = GetScene().GetService<StoreThread>();
  if (thread && waitMs != SaveWriter::kQuitWaitMs) {
    // The thread holds the store for the whole transaction; the session
    // ends the thread before the store.
    thread->Post(
        [saving = saving_, store, text = std::move(text), work = std::move(work), stores = std::move(stores),
         outcome]() mutable {
          auto hold = store->Hold();
          outcome.written = saving->writer.Write(*store, text, outcome.day, kThreadWaitMs,
                                                 {{WorkUnderWayBook::kKey, work}, {HouseStoreBook::kKey, stores}});
          std::lock_guard lock(saving->mutex);
          saving->outcome = std::move(outcome);
        },
        "save");
    return;
  }
  if (thread) {
    // The last chance to save comes after every save posted before it.
    thread->Drain();
    if (auto earlier = saving_->Take()) Report(*earlier);
  }
  auto hold = store->Hold();
  outcome.written = saving_->writer.Write(*store, text, d.CurrentDay, waitMs,
                                          {{WorkUnderWayBook::kKey, work}, {HouseStoreBook::kKey, stores}});
  Report(outcome);
}

std::optional<PlayerDataManager::Outcome> PlayerDataManager::Saving::Take() {
  std::lock_guard lock(mutex);
  return std::exchange(outcome, std::nullopt);
}

void PlayerDataManager::Report(const Outcome& outcome) {
  const Result<void>& written = outcome.written;
  if (written) {
    Log::Info("Progress saved: day " + std::to_string(outcome.day) + ", money " + std::to_string(outcome.money) +
              ", wood " + std::to_string(outcome.wood));
    if (failedSaves_ > 0) {
      Log::Info("Progress saved again after " + std::to_string(failedSaves_) + " failed attempt(s)");
      failedSaves_ = 0;
    }
    return;
  }
  // Retried whole every few seconds (Update) and at the next save; one
  // warning for a run of failures.
  if (failedSaves_++ == 0) {
    Log::Warning("Progress could not be saved (" + written.Error() + "); saving is tried again every " +
                 std::to_string(static_cast<int>(kRetrySeconds)) + " s until it succeeds");
  }
}

void PlayerDataManager::Update() {
  if (auto outcome = saving_->Take()) Report(*outcome);
  // A full disk or another program holding the store must not leave the
  // village unsaved until the next dawn or dusk.
  if (failedSaves_ > 0 && static_cast<float>(Now()) - lastTimeSave >= kRetrySeconds) SavePlayerData();
}

void PlayerDataManager::ResumeWorkUnderWay() {
  GetPlayerData();
  workUnderWay_.Resume(GetScene(), GameData && GameData->FirstStart);
  houseStores_.Resume(GetScene());
}

void PlayerDataManager::TrySave() {
  // Strictly greater: with an interval of 10 and a save at 100 s, a wallet change at 110 s is
  // skipped and one at 111 s saves. Nothing is queued for a skipped change; the next save reads
  // the wallet as it then is.
  if (static_cast<float>(Now()) - lastTimeSave > static_cast<float>(minimalSecondsToSave)) SavePlayerData();
}

void PlayerDataManager::Start() {
  EventManager* hub = EventManager::Instance();
  // Without the hub no event triggers a save, and the one at quit remains.
  if (!hub) return;
  hub->onDayStart().Subscribe(this, &PlayerDataManager::SavePlayerData);
  hub->onNightStart().Subscribe(this, &PlayerDataManager::SavePlayerData);
  hub->onMoneyUpdate().Subscribe(this, &PlayerDataManager::TrySave);
  hub->onWoodUpdate().Subscribe(this, &PlayerDataManager::TrySave);
}

void PlayerDataManager::OnApplicationQuit() {
  Save(SaveWriter::kQuitWaitMs);
  // Save returns nothing, so its outcome is read from the counter, which a successful write
  // resets.
  if (failedSaves_ > 0) Log::Warning("Progress could not be saved at quit; the last save that succeeded is kept");
}

void PlayerDataManager::OnApplicationPause(bool paused) {
  if (!paused) return;
  Save(SaveWriter::kQuitWaitMs);
  if (failedSaves_ > 0) {
    Log::Warning("Progress could not be saved on going to the background; the last save that succeeded is kept");
  }
}

}  // namespace hg
