/*
 * Supplies fuzz targets with content libraries and a scene's services. Both kinds of library are
 * built on one process-wide registry, so the game's types are registered once however many inputs
 * run. A target makes its library first and passes it to SetServices before anything is created in
 * the scene.
 */
#include "FuzzContent.h"

#include <cstdio>
#include <cstdlib>

#include "app/GameSession.h"
#include "core/GameEventFeed.h"
#include "platform/scene/AnalyticsClients.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Haptics.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/store/PrefStore.h"

namespace hg::fuzz {
namespace {

ComponentRegistry& Registry() {
  // The static's initialiser runs only on the first call; later calls return the same reference
  // without registering the types again.
  static ComponentRegistry& registry = [] () -> ComponentRegistry& {
    // Millions of inputs each warn about something: only crashes matter here.
    Log::SetConsoleLevel(LogLevel::Warning, true);
    RegisterGameContent(ComponentRegistry::Global());
    return ComponentRegistry::Global();
  }();
  return registry;
}

}  // namespace

std::shared_ptr<ContentLibrary> ShippedContent() {
  auto lib = ContentLibrary::Load(HG_FUZZ_ASSETS_DIR, Registry());
  if (!lib) {
    // Broken assets are a fault of the setup, not of an input, so the process stops here with the
    // loader's message.
    std::fprintf(stderr, "the shipped content does not load:\n%s\n", lib.Error().c_str());
    std::abort();
  }
  return lib.Value();
}

std::shared_ptr<ContentLibrary> EmptyContent() { return ContentLibrary::Empty(Registry()); }

void SetServices(Scene& scene, const std::shared_ptr<ContentLibrary>& lib) {
  scene.SetService<PrefStore>(std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value()));
  scene.SetService<ContentLibrary>(lib);
  scene.SetService<Haptics>(std::make_shared<RecordingHaptics>());
  auto progression = std::make_shared<RecordingProgressionClient>();
  scene.SetService<ProgressionClient>(progression);
  scene.SetService<MetricsClient>(std::make_shared<RecordingMetricsClient>());
  auto social = std::make_shared<RecordingSocialClient>();
  social->initialiseAtOnce = true;
  scene.SetService<SocialClient>(social);
  scene.SetService<GameEventFeed>(std::make_shared<GameEventFeed>());
}

}  // namespace hg::fuzz
