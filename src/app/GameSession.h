#pragma once
// One run of the game: the preference store, the content, the scene and the
// services its components reach. Both hosts and the tests start games here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/GameEventFeed.h"
#include "menu/FreshStart.h"
#include "persistence/SettingsStore.h"
#include "platform/core/AnalyticsClients.h"
#include "platform/core/ContentLibrary.h"
#include "platform/core/Haptics.h"
#include "platform/core/Result.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefStore.h"

namespace hg {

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
};

class GameSession final : public FreshStart {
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
  /// One frame of `dt` seconds (after a fresh start asked for since the last
  /// frame: in the new scene; references to the old one are gone then).
  void Step(float dt);
  /// The player's settings (stored under their own key; they outlive a fresh start).
  SettingsStore& Settings() { return *settings_; }
  /// The device's haptics in place of the recording ones, in this scene and
  /// every fresh one.
  void SetHaptics(std::shared_ptr<Haptics> haptics);
  /// The menu's reset: before the next frame the save is kept as a back-up
  /// and the scene is loaded again from nothing (no quit save).
  void RequestFreshStart() override { freshStartRequested_ = true; }
  /// Fresh starts done so far.
  int FreshStarts() const { return freshStarts_; }
  /// The application-quit callbacks (the quit save); once per session.
  void Quit();
  bool QuitDone() const { return quitDone_; }

 private:
  GameSession() = default;
  Result<void> BuildScene();
  void StartFresh();

  SessionConfig config_;
  std::shared_ptr<PrefStore> store_;
  std::shared_ptr<ContentLibrary> content_;
  std::shared_ptr<RecordingHaptics> haptics_;
  std::shared_ptr<RecordingProgressionClient> progression_;
  std::shared_ptr<AnalyticsJournal> journal_;
  std::shared_ptr<GameEventFeed> events_ = std::make_shared<GameEventFeed>();
  std::shared_ptr<SettingsStore> settings_;
  std::shared_ptr<Haptics> deviceHaptics_;
  std::unique_ptr<Scene> scene_;  // last: destroyed first, while its services live
  bool quitDone_ = false;
  bool freshStartRequested_ = false;
  int freshStarts_ = 0;
};

/// Registers every component and tuning type of the game.
void RegisterGameContent(ComponentRegistry& registry);

}  // namespace hg
