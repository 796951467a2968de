/*
 * Turns a ShippedVillageStart into a running GameSession: the store is picked and given the saved
 * progress first, because the session reads its settings from the config passed to Start.
 */
#include "support/ShippedVillage.h"

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "platform/scene/Log.h"
#include "platform/store/PrefStore.h"

namespace hg::test {

std::string ShippedAssetsDir() { return HG_TEST_ASSETS_DIR; }

std::unique_ptr<GameSession> StartShippedVillage(const ShippedVillageStart& start) {
  Log::SetConsoleLevel(LogLevel::Warning, true);
  SessionConfig config;
  config.assetsDir = ShippedAssetsDir();
  config.scenePath = ShippedAssetsDir() + "/scenes/village.json";
  config.store = start.store ? start.store : std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
  // With empty `saved` nothing is written, so a store handed in by the test keeps the progress it
  // already holds.
  if (!start.saved.empty() && !config.store->SetString("PlayerData", start.saved)) {
    ADD_FAILURE() << "the saved progress could not be stored";
    return nullptr;
  }
  config.overrides = start.overrides;
  config.seed = start.seed;
  config.language = start.language;
  auto started = GameSession::Start(config);
  if (!started.Ok()) {
    // ADD_FAILURE does not end the test, so callers must check for null before using the session.
    ADD_FAILURE() << "the shipped village did not start: " << started.Error();
    return nullptr;
  }
  return std::move(started).Value();
}

}  // namespace hg::test
