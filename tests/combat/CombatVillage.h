#pragma once
// A small night-defence village for the combat tests, built from scene JSON
// through the content loader (so the authored names are the ones content
// uses): the managers, a walkable ground, the warriors' rally marker at
// (0, 0, 10) and the enemies' marker, optionally a main house (spawning at
// (0, 0, -3) its citizens and warriors from the "Citizen" and "Warrior"
// templates) and a smithy at a chosen level. Enemies come from the "Enemy"
// template with the record handed to SpawnEnemy.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/MainHouseData.h"
#include "buildings/SmithyHouseData.h"
#include "combat/Enemy.h"
#include "combat/EnemyData.h"
#include "combat/Warrior.h"
#include "combat/WarriorData.h"
#include "core/EntitiesManager.h"
#include "core/Game.h"
#include "core/Player.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/Haptics.h"
#include "platform/scene/Log.h"
#include "platform/scene/Math.h"
#include "platform/scene/Scene.h"
#include "support/TestVillage.h"
#include "units/Citizen.h"
#include "units/CitizenData.h"

namespace hg::test {

/// Exact in binary, so routine waits of 0.5 s end on whole frames.
inline constexpr float kStep = 0.0625f;
inline constexpr Vec3 kRally{0, 0, 10};

struct CombatOptions {
  /// Seconds of each day and night phase.
  float dailyTime = 1000;
  bool mainHouse = false;
  /// 0: no smithy in the scene.
  int smithyLevel = 0;
  /// Half the side of the warriors' rally square.
  float rallyRadius = 0;
  Vec3 enemyMarker{0, 0, 25};
};

/// Steps (TestVillage) are frames of kStep seconds.
class CombatVillage : public ::testing::Test, public TestVillage {
 protected:
  CombatVillage() : TestVillage(kStep) {}

  /// Builds the scene (creation steps run) and hands the houses their saved levels.
  void Build(const CombatOptions& options);

  /// Steps until the cycle has switched to night.
  void UntilNight();

  /// A fresh record with the "EnemyDieEffect" and "PlusOneCoin" templates set.
  std::shared_ptr<EnemyData> NewEnemyData() const;
  /// A copy of the "Enemy" template at `at`, handed `data` as the spawner does.
  Enemy& SpawnEnemy(Vec3 at, std::shared_ptr<EnemyData> data);
  /// A copy of the "Warrior" template at `at` (its first frame is still to come).
  Warrior& SpawnWarrior(Vec3 at);

  size_t EnemyCount() const { return EntitiesManager::Instance()->Enemies.size(); }
  /// Objects named `name` anywhere in the scene (template copies keep the template's name).
  size_t CountNamed(const std::string& name) const;
  bool IsDay() const { return Game::Instance()->DayIsNow(); }
  int Money() const { return Player::Instance()->Money; }
  Vec3 Home() const { return {0, 0, -3}; }
  /// Index of the one active entry of `object`'s "Skin0".."Skin4" children, or -1.
  static int ActiveSkin(const SceneObject& object);

  std::shared_ptr<WarriorData> warriorData = std::make_shared<WarriorData>();
  /// The record the "Enemy" template carries (HealthPoints 10 unless changed before Build).
  std::shared_ptr<EnemyData> templateEnemyData = std::make_shared<EnemyData>();
  std::shared_ptr<CitizenData> citizenData = std::make_shared<CitizenData>();
  std::shared_ptr<MainHouseData> mainHouseData = std::make_shared<MainHouseData>();
  /// Upgrades cost nothing and take 1 s unless changed before Build.
  std::shared_ptr<SmithyHouseData> smithyData = [] {
    auto d = std::make_shared<SmithyHouseData>();
    d->UpgradingCost = 0;
    d->BuildingTime = 1;
    return d;
  }();
  LogCapture log;
};

}  // namespace hg::test
