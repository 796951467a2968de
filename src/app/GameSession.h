#pragma once
// One run of the game: the preference store, the content, the scene and the
// services its components reach. Both hosts and the tests start games here.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ObservedAnalytics.h"
#include "app/ObservedHaptics.h"
#include "core/GameEventFeed.h"
#include "menu/FreshStart.h"
#include "menu/StatisticsKeeper.h"
#include "persistence/SettingsStore.h"
#include "platform/scene/AnalyticsClients.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/Haptics.h"
#include "platform/scene/MotionPreference.h"
#include "platform/scene/Result.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextTable.h"
#include "platform/store/AnalyticsOutbox.h"
#include "platform/store/PrefStore.h"
#include "platform/store/StoreThread.h"

namespace hg {

class EventJournal;

struct SessionConfig {
  std::string assetsDir;
  std::string scenePath;
  /// Data directory; empty with inMemoryStore for throwaway runs.
  std::string dataDir;
  bool inMemoryStore = false;
  /// A store to use instead of opening one (tests prepare saved texts in it).
  std::shared_ptr<PrefStore> store;
  std::vector<std::string> overrides;
  uint64_t seed = 1;
  /// The run's journal (JSON lines), written from before the scene loads; empty: none.
  std::string eventsOut;
  /// The language of the player-facing texts, a code of the content's text
  /// table ("de", "pt-BR"); English, the game's own, when empty or unknown.
  std::string language;
  /// Saves of a store opened from dataDir are committed on a store thread,
  /// off the frame; false commits them in the frame (tests that count them).
  bool saveOffFrame = true;
};

class GameSession final : public FreshStart, public StatisticsKeeper {
 public:
  /// Opens the store, loads the content and the scene (creation steps run).
  /// Fails with the message of the first thing that could not be loaded.
  static Result<std::unique_ptr<GameSession>> Start(const SessionConfig& config);
  ~GameSession() override;

  Scene& GetScene() { return *scene_; }
  PrefStore& Store() { return *store_; }
  ContentLibrary& Content() { return *content_; }
  RecordingHaptics& HapticsLog() { return *haptics_; }
  RecordingProgressionClient& ProgressionLog() { return *progression_; }
  /// Every metrics and social-network call, in order.
  const AnalyticsJournal& AnalyticsLog() const { return *journal_; }
  /// What happens in the village, for listeners outside the game.
  GameEventFeed& Events() { return *events_; }
  /// The scene's analytics clients: each call reaches the recording clients,
  /// the outbox and any other sink added.
  ObservedAnalytics& Analytics() { return *analytics_; }
  /// The recording social client behind Analytics() (the window tells it when it hides).
  RecordingSocialClient& Social() { return *social_; }
  /// The scene's haptics: SetDevice() swaps the device before the first frame.
  ObservedHaptics& HapticsHub() { return *hapticsHub_; }
  /// The analytics calls waiting to be sent (null for a store in memory, or
  /// when the outbox could not be opened: a warning said why). Calls enter it
  /// only while the player shares statistics (GameSettings::ShareStatistics);
  /// the recording clients and the journal hear every call regardless.
  AnalyticsOutbox* Outbox() { return outbox_.get(); }
  /// The store's database file (empty for a store in memory or handed in).
  const std::string& StorePath() const { return storePath_; }
  /// The analytics outbox's own database file (empty for a store in memory).
  const std::string& OutboxPath() const { return outboxPath_; }
  /// Called after each call that reached the outbox (the uploader's poke).
  void OnOutboxAppend(std::function<void()> callback) { onOutboxAppend_ = std::move(callback); }
  /// One frame of `dt` seconds (after a fresh start asked for since the last
  /// frame: in the new scene; references to the old one are gone then).
  void Step(float dt);
  /// The player-facing texts in the session's language.
  const TextTable& Texts() const { return *texts_; }
  /// The player's settings (stored under their own key; they outlive a fresh start).
  SettingsStore& Settings() { return *settings_; }
  /// The menu's reset: before the next frame the village is saved, its save
  /// is kept in the save history as "reset", and the scene loads again from
  /// nothing (a new game with the tutorial).
  void RequestFreshStart() override { freshStartRequested_ = true; }
  void RequestRestore(int id) override { restoreRequested_ = id; }
  /// Empties the outbox and draws a new install id (nothing to do without an outbox).
  bool ForgetStatistics() override;
  /// Fresh starts done so far.
  int FreshStarts() const { return freshStarts_; }
  /// Calls `fn` once a fresh start has loaded its new scene (listeners that
  /// hold on to the scene's objects take the new ones there). Returns an id
  /// for Unsubscribe.
  int OnNewScene(std::function<void()> fn);
  void UnsubscribeNewScene(int id);
  /// The application-quit callbacks (the quit save); once per session.
  void Quit();
  bool QuitDone() const { return quitDone_; }

 private:
  GameSession() = default;
  void OpenOutbox();
  Result<void> BuildScene();
  void StartFresh();
  void RestoreKeptSave(int id);
  /// Loads the scene again from fresh content and tells the new-scene listeners.
  void ReloadScene();

  SessionConfig config_;
  std::shared_ptr<PrefStore> store_;
  // After the store: ended (its waiting saves written) before the store closes.
  std::shared_ptr<StoreThread> storeThread_;
  std::shared_ptr<ContentLibrary> content_;
  std::shared_ptr<RecordingHaptics> haptics_;
  std::shared_ptr<RecordingProgressionClient> progression_;
  std::shared_ptr<AnalyticsJournal> journal_;
  std::shared_ptr<RecordingSocialClient> social_;
  std::shared_ptr<ObservedAnalytics> analytics_;
  std::shared_ptr<ObservedHaptics> hapticsHub_;
  std::shared_ptr<MotionPreference> motion_ = std::make_shared<MotionPreference>();
  std::unique_ptr<AnalyticsOutbox> outbox_;
  std::string storePath_;
  std::string outboxPath_;
  std::function<void()> onOutboxAppend_;
  std::shared_ptr<GameEventFeed> events_ = std::make_shared<GameEventFeed>();
  std::shared_ptr<SettingsStore> settings_;
  std::shared_ptr<TextTable> texts_ = std::make_shared<TextTable>();
  std::unique_ptr<EventJournal> eventJournal_;  // after what it listens to
  std::unique_ptr<Scene> scene_;  // last: destroyed first, while its services live
  bool quitDone_ = false;
  bool freshStartRequested_ = false;
  std::optional<int> restoreRequested_;
  int freshStarts_ = 0;
  std::vector<std::pair<int, std::function<void()>>> newSceneListeners_;
  int nextListenerId_ = 1;
};

/// Registers every component and tuning type of the game.
void RegisterGameContent(ComponentRegistry& registry);

}  // namespace hg
