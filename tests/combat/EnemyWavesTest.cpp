// The night's enemies: which record the village level selects, and the
// spawner's rhythm over a day and a night.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "buildings/TowersHouse.h"
#include "combat/CombatScene.h"
#include "combat/Enemy.h"
#include "combat/EnemyDataChooser.h"
#include "combat/EnemySpawner.h"
#include "core/EntitiesManager.h"
#include "core/Game.h"

namespace hg::test {
namespace {

// Spawner and chooser fed with the first `records` enemy records.
std::string WavesJson(int records, float spawnTimeDelay = 5, int maxAlive = 200) {
  std::string list;
  for (int i = 1; i <= records; ++i) list += std::string(i > 1 ? ", " : "") + "\"Enemy" + std::to_string(i) + "\"";
  return R"(, {"name": "Spawner", "position": [5, 0, 5], "components": [{"type": "EnemySpawner",
              "EnemyTemplate": "Enemy", "SpawnTimeDelay": )" +
         std::to_string(spawnTimeDelay) + R"(, "MaxEnemiesAlive": )" + std::to_string(maxAlive) + R"(}]},
            {"name": "Chooser", "components": [{"type": "EnemyDataChooser", "enemyDatas": [)" +
         list + R"(], "enemySpawner": "Spawner"}]})";
}

struct ChoiceCase {
  HouseLevels levels;
  int records;
  size_t expectedIndex;
  bool warns;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << "levels " << c.levels.towers << "," << c.levels.main << "," << c.levels.smithy << " with " << c.records
      << " records";
}

class EnemyDataChoice : public CombatScene, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(EnemyDataChoice, PicksTheRecordOfTheAverageHouseLevel) {
  const ChoiceCase& c = GetParam();
  Build(WavesJson(c.records), c.levels);
  Step();  // the choice made before the chooser's first frame

  const auto* spawner = Named("Spawner").GetComponent<EnemySpawner>();
  ASSERT_NE(spawner->CurrentEnemyData(), nullptr);
  EXPECT_EQ(spawner->CurrentEnemyData(), enemyRecords[c.expectedIndex]);
  EXPECT_EQ(log.Count(EnemyDataChooser::kBeyondRecords), c.warns ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    VillageLevels, EnemyDataChoice,
    ::testing::Values(ChoiceCase{{1, 1, 1}, 5, 0, false},   // a new village
                      ChoiceCase{{2, 1, 1}, 5, 0, false},   // 4 / 3 truncates to 1
                      ChoiceCase{{2, 2, 1}, 5, 0, false},
                      ChoiceCase{{3, 1, 1}, 5, 0, false},   // one house raised to 3: sum 5
                      ChoiceCase{{4, 1, 1}, 5, 1, false},   // ... to 4: sum 6
                      ChoiceCase{{2, 2, 2}, 5, 1, false},
                      ChoiceCase{{5, 4, 3}, 5, 3, false},
                      ChoiceCase{{5, 5, 5}, 5, 4, false},   // the last record, exactly
                      ChoiceCase{{9, 8, 7}, 5, 4, true},    // beyond the records: the last one
                      ChoiceCase{{6, 6, 6}, 3, 2, true}));

TEST(EnemyDataChoiceIndex, ClampsIntoTheRecords) {
  EXPECT_EQ(EnemyDataChooser::RecordIndex(0, 5), 0u);
  EXPECT_EQ(EnemyDataChooser::RecordIndex(-3, 5), 0u);
  EXPECT_EQ(EnemyDataChooser::RecordIndex(3, 5), 2u);
  EXPECT_EQ(EnemyDataChooser::RecordIndex(1000, 5), 4u);
  EXPECT_EQ(EnemyDataChooser::RecordIndex(2, 0), 0u);
}

class EnemySpawning : public CombatScene {
 protected:
  size_t EnemyCount() const { return EntitiesManager::Instance()->Enemies.size(); }
  bool IsDay() const { return Game::Instance()->DayIsNow(); }
  Enemy* LastEnemy() const { return EntitiesManager::Instance()->Enemies.back().Get(); }

  /// Steps through the day, checking that nothing spawns, until night begins.
  void StepThroughDay() {
    for (int frame = 0; IsDay(); ++frame) {
      ASSERT_LT(frame, 100) << "night never came";
      ASSERT_EQ(EnemyCount(), 0u) << "spawned by day at frame " << frame;
      Step();
    }
  }
};

TEST_F(EnemySpawning, SpawnsEveryDelayAtNightOnlyWithTheRecordChosenAtNightStart) {
  towersHouseData->BuildingTime = 1;
  // Level (2 + 2 + 1) / 3 = 1: the first record; phases of 10 s, a spawn every 4 s.
  Build(WavesJson(5, 4), {2, 2, 1}, 10);
  auto* towers = Named("Towers").GetComponent<TowersHouse>();

  StepThroughDay();
  ASSERT_EQ(EnemyCount(), 1u) << "the first enemy comes in the frame night begins";
  EXPECT_EQ(LastEnemy()->EnemyData.Get(), enemyRecords[0].get());
  EXPECT_EQ(LastEnemy()->Node().Position(), Vec3(5, 0, 5));
  // An upgrade finished in the middle of the night (level sum 6, village level 2)...
  towers->Upgrade();

  std::vector<int> spawnFrames;
  size_t seen = 1;
  for (int frame = 1; !IsDay(); ++frame) {
    ASSERT_LT(frame, 100) << "day never came";
    Step();
    if (!IsDay() && EnemyCount() > seen) {
      seen = EnemyCount();
      spawnFrames.push_back(frame);
      // ... changes nothing before the next night.
      EXPECT_EQ(LastEnemy()->EnemyData.Get(), enemyRecords[0].get());
    }
  }
  EXPECT_EQ(towers->Level(), 3);
  // 4 s of 0.25 s frames; the wait ending after dawn (frame 48) spawns nothing.
  EXPECT_EQ(spawnFrames, (std::vector<int>{16, 32}));

  StepThroughDay();
  ASSERT_EQ(EnemyCount(), 1u);
  EXPECT_EQ(LastEnemy()->EnemyData.Get(), enemyRecords[1].get());
}

// However short the authored delay, the number of enemies alive at once is
// capped, with one warning: the frame must never stall under them.
TEST_F(EnemySpawning, EnemiesAliveAreCappedWithOneWarning) {
  // Phases of 10 s: a night of 40 frames, and a spawn in each.
  Build(WavesJson(1, EnemySpawner::kMinSpawnTimeDelay, 12), {}, 10);
  while (IsDay()) Step();
  size_t most = 0;
  while (!IsDay()) {
    most = std::max(most, EnemyCount());
    Step();
  }
  EXPECT_EQ(most, 12u);
  EXPECT_EQ(log.CountContaining("enemies are alive; no more are spawned"), 1);
}

}  // namespace
}  // namespace hg::test
