#pragma once
// Loads the saved progress once, applies it to the wallet, the day counter
// and the first-run flag, and writes the game's state back: at every dawn and
// dusk, on wallet changes at most once per throttle interval, and at quit.
#include <string>

#include "core/GameData.h"
#include "persistence/PlayerPersistantData.h"
#include "persistence/SaveWriter.h"
#include "persistence/WorkUnderWayBook.h"
#include "platform/scene/Component.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class PrefStore;

class PlayerDataManager : public Component {
 public:
  /// The shared first-run flag record.
  TuningRef<hg::GameData> GameData;
  /// Throttle interval, in seconds of game time, for saves caused by wallet changes.
  int minimalSecondsToSave = 10;

  /// The loaded save record, loading it first when not loaded yet.
  PlayerPersistantData& GetPlayerData();
  /// Takes up the work under way at the last save (WorkUnderWayBook::Resume);
  /// the injector calls it once every house has its saved state.
  void ResumeWorkUnderWay();
  /// Key under which older builds kept an unreadable text aside; such a text
  /// moves into the save history at load.
  static constexpr const char* kUnreadableSuffix = ".unreadable";

  void VisitFields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnApplicationQuit() override;
  /// Seconds of game time between attempts to save again after a save failed.
  static constexpr float kRetrySeconds = 5;

 private:
  void LoadPlayerData();
  void SavePlayerData();
  void Save(int waitMs);
  void TrySave();
  PrefStore* Store() const;

  std::string saveId = "PlayerData";
  PlayerPersistantData playerPersistantData;
  WorkUnderWayBook workUnderWay_;  // saved with every save, in the same transaction
  bool loaded_ = false;
  float lastTimeSave = 0;
  SaveWriter writer_{saveId};
  int failedSaves_ = 0;  // in a row
};

}  // namespace hg
