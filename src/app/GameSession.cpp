#include "app/GameSession.h"

#include <filesystem>

#include "app/EventJournal.h"

#include <chrono>
#include <utility>

#include <cassert>

#include "analytics/AnalyticsContent.h"
#include "buildings/BuildingsContent.h"
#include "buildings/MainHouse.h"
#include "combat/CombatContent.h"
#include "core/CoreContent.h"
#include "core/EntitiesManager.h"
#include "interaction/InteractionContent.h"
#include "menu/MenuContent.h"
#include "persistence/PersistenceContent.h"
#include "persistence/ProgressReset.h"
#include "persistence/WorkUnderWayBook.h"
#include "platform/store/SaveHistory.h"
#include "core/Game.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EngineContent.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/nav/NavContent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsContent.h"
#include "platform/store/DataDir.h"
#include "platform/store/StoreOpener.h"
#include "platform/view/ViewContent.h"
#include "units/CitizenData.h"
#include "units/GameTree.h"
#include "units/UnitsContent.h"

namespace hg {

void RegisterGameContent(ComponentRegistry& registry) {
  RegisterEngineContent(registry);
  RegisterViewContent(registry);
  RegisterPhysicsContent(registry);
  RegisterNavContent(registry);
  RegisterCoreContent(registry);
  RegisterInteractionContent(registry);
  RegisterPersistenceContent(registry);
  RegisterBuildingsContent(registry);
  RegisterUnitsContent(registry);
  RegisterCombatContent(registry);
  RegisterAnalyticsContent(registry);
  RegisterMenuContent(registry);
}

namespace {

// Citizens walk from the main house to every tree; a tree they can never
// reach is a content error, not something to find out in play.
Result<void> CheckTreesReachable(Scene& scene, const ContentLibrary& content, const std::string& file) {
  const EntitiesManager* registry = scene.FindFirst<EntitiesManager>();
  const MainHouse* house = registry ? registry->MainHouse.Get() : nullptr;
  if (!house) return {};
  NavSystem& nav = NavSystem::Of(scene);
  Vec3 home = house->SpawnPosition().Position();
  // A citizen cuts once it stands within its record's reach of the tree.
  float reach = CitizenData().DistanceToTree;
  for (const auto& [name, record] : content.TuningRecords()) {
    if (auto* citizen = dynamic_cast<const CitizenData*>(record.get())) {
      reach = citizen->DistanceToTree;
      break;
    }
  }
  std::string errors;
  for (const auto& entry : registry->Trees) {
    const GameTree* tree = entry.Get();
    if (!tree) continue;
    auto near = nav.NearestPoint(tree->Node().Position());
    if (!near || Vec3::Distance(*near, tree->Node().Position()) > reach || !nav.IsReachable(home, *near)) {
      errors += (errors.empty() ? "" : "\n") + file + ": tree \"" + tree->Object().Name() +
                "\" cannot be reached from the main house";
    }
  }
  if (!errors.empty()) return Fail(errors);
  return {};
}

ComponentRegistry& GameRegistry() {
  static ComponentRegistry& registry = [] () -> ComponentRegistry& {
    RegisterGameContent(ComponentRegistry::Global());
    return ComponentRegistry::Global();
  }();
  return registry;
}
}  // namespace

Result<std::unique_ptr<GameSession>> GameSession::Start(const SessionConfig& config) {
  Random::Seed(config.seed);
  std::unique_ptr<GameSession> s(new GameSession());
  if (config.store) {
    s->store_ = config.store;
  } else if (config.inMemoryStore) {
    auto store = PrefStore::OpenInMemory();
    if (!store) return Fail(store.Error());
    s->store_ = std::make_shared<PrefStore>(std::move(store).Value());
  } else {
    auto dir = DataDir::Resolve(config.dataDir);
    if (!dir) return Fail(dir.Error());
    s->storePath_ = DataDir::StorePath(dir.Value()).string();
    s->outboxPath_ = DataDir::OutboxPath(dir.Value()).string();
    auto store = StoreOpener::Open(dir.Value());
    if (!store) return Fail(store.Error());
    s->store_ = std::make_shared<PrefStore>(std::move(store).Value());
    if (config.saveOffFrame) s->storeThread_ = std::make_shared<StoreThread>();
  }
  auto content = ContentLibrary::Load(config.assetsDir, GameRegistry());
  if (!content) return Fail(content.Error());
  s->content_ = content.Value();
  const std::string textsPath = config.assetsDir + "/texts/menu.json";
  if (std::filesystem::exists(textsPath)) {
    auto texts = TextTable::Load(textsPath);
    if (!texts) return Fail(texts.Error());
    s->texts_ = std::make_shared<TextTable>(std::move(texts).Value());
  }
  if (!config.language.empty()) s->texts_->SetLanguage(s->texts_->Choose({config.language}));
  s->haptics_ = std::make_shared<RecordingHaptics>();
  s->progression_ = std::make_shared<RecordingProgressionClient>();
  s->journal_ = std::make_shared<AnalyticsJournal>();
  // No outside service is reachable from here: the clients record, and the
  // social client reports itself started at once.
  s->social_ = std::make_shared<RecordingSocialClient>(s->journal_);
  s->social_->initialiseAtOnce = true;
  s->analytics_ = std::make_shared<ObservedAnalytics>(
      s->progression_, std::make_shared<RecordingMetricsClient>(s->journal_), s->social_);
  s->hapticsHub_ = std::make_shared<ObservedHaptics>(s->haptics_);
  s->OpenOutbox();
  s->config_ = config;
  s->settings_ = std::make_shared<SettingsStore>(s->store_);
  s->settings_->Load();
  // The vibration setting follows the player's choice.
  s->hapticsHub_->SetEnabled(s->settings_->Current().Vibration);
  s->settings_->Subscribe([hub = s->hapticsHub_](const GameSettings& settings) { hub->SetEnabled(settings.Vibration); });
  s->motion_->SetReduced(s->settings_->Current().ReduceMotion);
  s->settings_->Subscribe([motion = s->motion_](const GameSettings& settings) { motion->SetReduced(settings.ReduceMotion); });
  if (!config.eventsOut.empty()) {
    auto journal = EventJournal::Open(config.eventsOut, *s);
    if (!journal) return Fail(journal.Error());
    s->eventJournal_ = std::move(journal).Value();
  }
  if (auto r = s->BuildScene(); !r) return Fail(r.Error());
  return s;
}

Result<void> GameSession::BuildScene() {
  const SessionConfig& config = config_;
  scene_ = std::make_unique<Scene>();
  Scene& scene = *scene_;
  scene.SetService<PrefStore>(store_);
  if (storeThread_) scene.SetService<StoreThread>(storeThread_);
  scene.SetService<ContentLibrary>(content_);
  scene.SetService<Haptics>(hapticsHub_);
  scene.SetService<MotionPreference>(motion_);
  scene.SetService<ProgressionClient>(analytics_);
  scene.SetService<MetricsClient>(analytics_);
  scene.SetService<SocialClient>(analytics_);
  scene.SetService<GameEventFeed>(events_);
  scene.SetService<SettingsStore>(settings_);
  scene.SetService<TextTable>(texts_);
  // The session outlives its scenes; the scene holds it without owning it.
  scene.SetService<FreshStart>(std::shared_ptr<FreshStart>(this, [](FreshStart*) {}));
  scene.SetService<StatisticsKeeper>(std::shared_ptr<StatisticsKeeper>(this, [](StatisticsKeeper*) {}));
  if (auto r = content_->LoadScene(config.scenePath, scene, config.overrides); !r) return Fail(r.Error());
  // The walkable surface is baked once the scene's obstacles exist; a scene
  // whose surface cannot be baked cannot be played.
  if (scene.FindFirst<NavSurface>()) {
    if (auto r = NavSystem::Of(scene).Bake(); !r) return Fail(config.scenePath + ": " + r.Error());
    if (auto r = CheckTreesReachable(scene, *content_, config.scenePath); !r) return Fail(r.Error());
  }
  return {};
}

void GameSession::Step(float dt) {
  if (freshStartRequested_) StartFresh();
  if (restoreRequested_) RestoreKeptSave(*std::exchange(restoreRequested_, std::nullopt));
  scene_->Step(dt);
}

void GameSession::StartFresh() {
  freshStartRequested_ = false;
  // The village as the player leaves it is saved first (its quit save), so
  // the copy kept aside has everything up to this moment.
  scene_->Quit();
  auto kept = ProgressReset::KeepAndClear(*store_);
  if (!kept) {
    Log::Warning("Progress could not be reset (" + kept.Error() + "); the village goes on");
    return;
  }
  ReloadScene();
  if (*kept.Value()) {
    Log::Info("Progress reset: the old village is kept as save " + std::to_string(*kept.Value()) +
              " (--list-saves, --restore-save N); a new village starts");
  } else {
    Log::Info("Progress reset: a new village starts");
  }
}

void GameSession::RestoreKeptSave(int id) {
  const Game* game = scene_->FindFirst<Game>();
  const int day = game ? game->CurrentDay : 0;
  // The village as it is now is saved (its quit save) and kept by the restore.
  scene_->Quit();
  // Work paid for in the village being left must not carry over into the restored one.
  if (!store_->Remove(WorkUnderWayBook::kKey)) {
    Log::Warning("Kept save " + std::to_string(id) + " could not be restored (" + store_->LastError() +
                 "); the village goes on");
    return;
  }
  if (auto r = SaveHistory(*store_, ProgressReset::kSaveKey).Restore(id, day); !r) {
    Log::Warning("Kept save " + std::to_string(id) + " could not be restored (" + r.Error() +
                 "); the village goes on");
    return;
  }
  ReloadScene();
  Log::Info("Kept save " + std::to_string(id) + " restored; the village before it is kept as \"before restore\"");
}

void GameSession::ReloadScene() {
  scene_.reset();
  // Loading a save writes into the tuning records (the wallet's start
  // counts), so the new village takes its content fresh from the files.
  auto content = ContentLibrary::Load(config_.assetsDir, GameRegistry());
  if (content) content_ = content.Value();
  if (auto r = content ? BuildScene() : Result<void>(Fail(content.Error())); !r) {
    // The same content loaded at launch; failing now is a broken install.
    assert(false && "the scene that loaded at launch no longer loads; check the assets folder");
    Log::Warning("The village could not be loaded again: " + r.Error());
    return;
  }
  ++freshStarts_;
  auto listeners = newSceneListeners_;
  for (auto& [id, fn] : listeners) fn();
}

GameSession::~GameSession() = default;

int GameSession::OnNewScene(std::function<void()> fn) {
  newSceneListeners_.emplace_back(nextListenerId_, std::move(fn));
  return nextListenerId_++;
}

void GameSession::UnsubscribeNewScene(int id) {
  std::erase_if(newSceneListeners_, [id](const auto& entry) { return entry.first == id; });
}

void GameSession::OpenOutbox() {
  if (outboxPath_.empty()) return;
  // The game thread waits at most a few milliseconds for the uploader's
  // connection; a busy append is kept in memory and written with the next.
  auto outbox = AnalyticsOutbox::Open(outboxPath_, {}, 5);
  if (!outbox) {
    Log::Warning(outbox.Error() + "; analytics are not kept this run");
    return;
  }
  // Older games kept the outbox inside the store, where an upload held the lock a save needs.
  if (auto moved = outbox.Value()->MoveFromStore(storePath_); !moved) {
    Log::Warning(moved.Error());
  } else if (moved.Value() > 0) {
    Log::Info("Analytics outbox: " + std::to_string(moved.Value()) + " waiting calls moved out of the store");
  }
  outbox_ = std::move(outbox).Value();
  analytics_->AddSink([this](const std::string& json) {
    // Only what the player agreed to share is kept for sending.
    if (!settings_ || !settings_->Current().ShareStatistics) return;
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    if (!outbox_->Append(json, now.count()) && outbox_->Waiting() == 1) {
      Log::Warning("Analytics outbox: " + outbox_->LastError() + "; the call is kept for the next write");
    }
    if (onOutboxAppend_) onOutboxAppend_();
  });
}

bool GameSession::ForgetStatistics() {
  if (!outbox_) return true;
  if (!outbox_->Forget()) {
    Log::Warning("Analytics outbox: the statistics could not be deleted (" + outbox_->LastError() + ")");
    return false;
  }
  return true;
}

void GameSession::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  scene_->Quit();
}

}  // namespace hg
