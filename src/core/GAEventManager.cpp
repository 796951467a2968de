#include "core/GAEventManager.h"

#include "platform/scene/Scene.h"

namespace hg {

void GAEventManager::Awake() {
  if (auto* client = GetScene().GetService<ProgressionClient>()) client->Initialise();
}

void GAEventManager::LogLevel(ProgressionStatus status, const std::string& levelName) {
  // Headless runs and tests without analytics simply report nowhere.
  Scene* scene = Scene::Current();
  if (!scene) return;
  if (auto* client = scene->GetService<ProgressionClient>()) client->Progression(status, levelName);
}

}  // namespace hg
