#include "app/GameSession.h"

#include "analytics/AnalyticsContent.h"
#include "buildings/BuildingsContent.h"
#include "combat/CombatContent.h"
#include "core/CoreContent.h"
#include "interaction/InteractionContent.h"
#include "persistence/PersistenceContent.h"
#include "units/UnitsContent.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/CoreContent.h"
#include "platform/core/Random.h"
#include "platform/nav/NavContent.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavSystem.h"
#include "platform/physics/PhysicsContent.h"
#include "platform/store/DataDir.h"
#include "platform/view/ViewContent.h"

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
}

namespace {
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
    auto store = PrefStore::Open(DataDir::StorePath(dir.Value()).string());
    if (!store) return Fail(store.Error());
    s->store_ = std::make_shared<PrefStore>(std::move(store).Value());
  }
  auto content = ContentLibrary::Load(config.assetsDir, GameRegistry());
  if (!content) return Fail(content.Error());
  s->content_ = content.Value();
  s->haptics_ = std::make_shared<RecordingHaptics>();
  s->progression_ = std::make_shared<RecordingProgressionClient>();
  s->scene_ = std::make_unique<Scene>();
  Scene& scene = *s->scene_;
  scene.SetService<PrefStore>(s->store_);
  scene.SetService<ContentLibrary>(s->content_);
  scene.SetService<Haptics>(s->haptics_);
  scene.SetService<ProgressionClient>(s->progression_);
  if (auto r = s->content_->LoadScene(config.scenePath, scene, config.overrides); !r) return Fail(r.Error());
  // The walkable surface is baked once the scene's obstacles exist; a scene
  // whose surface cannot be baked cannot be played.
  if (scene.FindFirst<NavSurface>()) {
    if (auto r = NavSystem::Of(scene).Bake(); !r) return Fail(config.scenePath + ": " + r.Error());
  }
  return s;
}

GameSession::~GameSession() = default;

void GameSession::Quit() {
  if (quitDone_) return;
  quitDone_ = true;
  scene_->Quit();
}

}  // namespace hg
