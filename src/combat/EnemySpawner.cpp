/*
 * Runs one endless routine that looks again every frame by day and makes one spawn attempt per
 * delay at night. Each attempt reads the record, the template and the registry's enemy list
 * afresh, so a change to them counts from the next attempt on. Start launches the routine and
 * OnEnable relaunches it later; started_ keeps an enable before Start from launching a second one.
 */
#include "combat/EnemySpawner.h"

#include "core/GameEventFeed.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>

#include "combat/Enemy.h"
#include "core/EntitiesManager.h"
#include "core/Game.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {

bool IsDay() {
  // Without the clock there is no night to spawn in.
  const Game* game = Game::Instance();
  return !game || game->DayIsNow();
}

std::string Describe(const EnemyData* data) {
  if (!data) return "no record (the template's own)";
  return "'" + data->Name + "' (Level " + std::to_string(data->Level) + ")";
}

}  // namespace

void EnemySpawner::VisitFields(FieldVisitor& v) {
  v.Field("SpawnTimeDelay", SpawnTimeDelay);
  v.Require("SpawnTimeDelay", SpawnTimeDelay >= kMinSpawnTimeDelay,
            "must be at least 0.1 seconds, got " + (std::ostringstream() << SpawnTimeDelay).str());
  v.Field("MaxEnemiesAlive", MaxEnemiesAlive);
  v.Require("MaxEnemiesAlive", MaxEnemiesAlive >= 1 && MaxEnemiesAlive <= kMaxEnemiesAliveLimit,
            "must be from 1 to " + std::to_string(kMaxEnemiesAliveLimit) + ", got " + std::to_string(MaxEnemiesAlive));
  v.Field("EnemyTemplate", EnemyTemplate);
  v.Field("_currentEnemyData", _currentEnemyData);
}

void EnemySpawner::SetEnemyData(std::shared_ptr<EnemyData> currentEnemyData) {
  _currentEnemyData.Set(std::move(currentEnemyData));
}

void EnemySpawner::Start() {
  if (!EnemyTemplate) Log::Warning("EnemySpawner '" + Object().Name() + "' has no EnemyTemplate; it spawns nothing");
  // Negated rather than written as <= 0, so that a NaN delay is reported too.
  if (!(SpawnTimeDelay > 0)) {
    Log::Warning("EnemySpawner '" + Object().Name() + "' has a SpawnTimeDelay of " + std::to_string(SpawnTimeDelay) +
                 " s, not a positive number of seconds");
  }
  started_ = true;
  StartRoutine(SpawnRoutine());
}

void EnemySpawner::OnEnable() {
  // Deactivation ends the routine; the first start is Start's.
  if (started_) StartRoutine(SpawnRoutine());
}

Routine EnemySpawner::SpawnRoutine() {
  for (;;) {
    if (IsDay()) {
      co_await NextFrame();
      continue;
    }
    SpawnEnemy();
    // The wait follows the attempt, so the first one falls in the first night frame seen, and an
    // attempt that spawns nothing still costs the full delay. A wait that ends by day spawns
    // nothing, as IsDay is asked again first.
    co_await WaitSeconds(SpawnTimeDelay);
  }
}

void EnemySpawner::SpawnEnemy() {
  Log::Info("EnemySpawner spawns with " + Describe(_currentEnemyData.Get()));
  if (!EnemyTemplate) return;
  const EntitiesManager* registry = EntitiesManager::Instance();
  // Clamped before the cast to unsigned: -5 gives a cap of 1 instead of a huge number, and 5000
  // gives 1000.
  const auto cap = static_cast<size_t>(std::clamp(MaxEnemiesAlive, 1, kMaxEnemiesAliveLimit));
  // The whole registry list counts, not just this spawner's copies; without a registry no cap
  // applies.
  if (registry && registry->Enemies.size() >= cap) {
    if (!warnedFull_) {
      Log::Warning("EnemySpawner '" + Object().Name() + "': " + std::to_string(cap) +
                   " enemies are alive; no more are spawned until some fall");
      warnedFull_ = true;
    }
    return;
  }
  SceneObject& copy = EnemyTemplate->Instantiate(GetScene(), Node().Position(), Quat::Identity());
  Enemy* enemy = copy.GetComponent<Enemy>();
  if (!enemy) {
    Log::Warning("Enemy template '" + EnemyTemplate->Name() + "' has no Enemy component; the copy is removed");
    GetScene().Destroy(copy);
    return;
  }
  if (_currentEnemyData) enemy->SetData(_currentEnemyData.Shared());
  GameEvent spawned{GameEventKind::EnemySpawned, Node().Position(), copy.Name()};
  // Level 0 tells listeners that no record was set.
  spawned.level = _currentEnemyData ? _currentEnemyData->Level : 0;
  GameEventFeed::Emit(GetScene(), spawned);
}

}  // namespace hg
