/*
 * Picks the enemy record that matches the strength of the village. At its own start and at each
 * night start it averages the levels of three houses, turns the average into an index into the
 * record list and hands that record to the spawner. It stores no result, so each choice rests on
 * the figures the registry holds at that moment.
 */
#include "combat/EnemyDataChooser.h"

#include <string>

#include "combat/EnemySpawner.h"
#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {

// The wide return type makes the sum in GetCurrentLevel wide from its first addition.
template <class Figures>
long long LevelOf(const Figures* house, const char* name) {
  if (house) return house->level;
  Log::Warning(std::string("EnemyDataChooser finds no ") + name + " in the registry; it counts as level 1");
  return 1;
}

std::string NameOf(const EnemyData* data) { return data ? "'" + data->Name + "'" : "(empty)"; }

}  // namespace

void EnemyDataChooser::VisitFields(FieldVisitor& v) {
  v.Field("enemyDatas", enemyDatas);
  v.Field("enemySpawner", enemySpawner);
}

void EnemyDataChooser::Awake() {
  if (auto* hub = EventManager::Instance()) hub->onNightStart().Subscribe(this, &EnemyDataChooser::ChooseData);
}

// Chooses once without waiting for a night start event.
void EnemyDataChooser::Start() { ChooseData(); }

int EnemyDataChooser::GetCurrentLevel() {
  const EntitiesManager* registry = EntitiesManager::Instance();
  const auto* towers = registry ? registry->Village.Towers.Get() : nullptr;
  const auto* main = registry ? registry->Village.Main.Get() : nullptr;
  const auto* smithy = registry ? registry->Village.Smithy.Get() : nullptr;
  // Summed wide: three levels from a damaged save must not overflow.
  const long long sum = LevelOf(towers, "TowersHouse") + LevelOf(main, "MainHouse") + LevelOf(smithy, "SmithyHouse");
  // The division drops the fraction: levels 3, 2 and 2 sum to 7 and give 2.
  return static_cast<int>(sum / 3);
}

size_t EnemyDataChooser::RecordIndex(int level, size_t count) {
  if (count == 0 || level <= 1) return 0;
  // Levels count from 1 and records from 0: with 5 records, level 3 gives index 2, and level 9 is
  // held at 4, the last.
  const auto index = static_cast<size_t>(level) - 1;
  return index < count ? index : count - 1;
}

void EnemyDataChooser::ChooseData() {
  const int level = GetCurrentLevel();
  // Warns but goes on: level 6 with 5 records still gets the last one. An empty list also warns
  // here, then stops below.
  if (level > 0 && enemyDatas.size() < static_cast<size_t>(level)) Log::Warning(kBeyondRecords);
  if (enemyDatas.empty()) {
    Log::Warning("EnemyDataChooser on '" + Object().Name() + "' has no enemy records; the spawner keeps its record");
    return;
  }
  const size_t index = RecordIndex(level, enemyDatas.size());

  std::string list;
  for (size_t i = 0; i < enemyDatas.size(); ++i) list += (i ? ", " : "") + NameOf(enemyDatas[i].Get());
  EnemySpawner* spawner = enemySpawner.Get();
  Log::Info("EnemyDataChooser: spawner " + (spawner ? "'" + spawner->Object().Name() + "'" : std::string("(none)")) +
            ", records [" + list + "], level " + std::to_string(level) + ", chosen " +
            NameOf(enemyDatas[index].Get()));

  if (!spawner) {
    Log::Warning("EnemyDataChooser on '" + Object().Name() + "' has no enemySpawner; the choice goes nowhere");
    return;
  }
  spawner->SetEnemyData(enemyDatas[index].Shared());
}

}  // namespace hg
