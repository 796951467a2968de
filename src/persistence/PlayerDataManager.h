#pragma once
// Loads the saved progress once, applies it to the wallet, the day counter
// and the first-run flag, and writes the game's state back: at every dawn and
// dusk, on wallet changes at most once per throttle interval, and at quit.
// With a StoreThread in the scene the frame only builds the texts and the
// thread commits them (the newest waiting save wins); the quit save waits
// for the saves before it and is written at once.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "core/GameData.h"
#include "persistence/PlayerPersistantData.h"
#include "persistence/SaveWriter.h"
#include "persistence/HouseStoreBook.h"
#include "persistence/WorkUnderWayBook.h"
#include "platform/scene/Component.h"
#include "platform/scene/TuningAsset.h"
#include "platform/store/StoreOpener.h"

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
  /// Going to the background saves as quitting does: a phone may stop the
  /// app there without another word.
  void OnApplicationPause(bool paused) override;
  /// Seconds of game time between attempts to save again after a save failed.
  static constexpr float kRetrySeconds = 5;
  /// Longest wait for another process's write lock on the store thread, in ms.
  static constexpr int kThreadWaitMs = 50;

 private:
  void LoadPlayerData();
  void SavePlayerData();
  void Save(int waitMs);
  void TrySave();
  PrefStore* Store() const;
  /// What became of one save, told to the frame.
  struct Outcome {
    Result<void> written;
    int day = 0, money = 0, wood = 0;
  };
  void Report(const Outcome& outcome);
  /// What the frame and the store thread share: the writer (used by one of
  /// them at a time) and the outcome of the last save the thread wrote.
  struct Saving {
    explicit Saving(std::string key) : writer(std::move(key)) {}
    SaveWriter writer;
    std::mutex mutex;
    std::optional<Outcome> outcome;  // guarded by mutex
    std::optional<Outcome> Take();
  };

  std::string saveId = StoreOpener::kSaveKey;
  PlayerPersistantData playerPersistantData;
  WorkUnderWayBook workUnderWay_;  // saved with every save, in the same transaction
  HouseStoreBook houseStores_;      // likewise
  bool loaded_ = false;
  float lastTimeSave = 0;
  std::shared_ptr<Saving> saving_ = std::make_shared<Saving>(saveId);
  int failedSaves_ = 0;  // in a row
};

}  // namespace hg
