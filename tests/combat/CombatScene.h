#pragma once
// A small battlefield for the combat tests, built from scene JSON through the
// content loader (so the authored names are the ones content uses): the
// managers, the three houses whose levels set the enemies' strength, and
// whatever objects a test adds. Records: "Enemy1".."Enemy5" (Level k, 100
// hit points, no walking), "TowerData" (fires "Cannonball"), "BallData"
// (the cannonball's blast, explosion effect "Boom"). Templates: "Enemy"
// (tag "Enemy", one trigger sphere of radius 0.5), "BodiedEnemy" (the same
// with a body: a child tagged "EnemyBody" with a sphere of radius 0.5), "Cannonball" (kinematic
// body, trigger sphere of radius 0.2), "Boom".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildings/MainHouseData.h"
#include "buildings/SmithyHouseData.h"
#include "buildings/TowersHouseData.h"
#include "combat/EnemyData.h"
#include "combat/TowerData.h"
#include "core/PlayerData.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/Log.h"
#include "platform/scene/Math.h"
#include "platform/scene/Scene.h"
#include "support/TestVillage.h"

namespace hg {
class Enemy;
}

namespace hg::test {

/// Exact in binary, so game times add up exactly; twelve physics steps each.
inline constexpr float kDt = 0.25f;

struct HouseLevels {
  int towers = 1;
  int main = 1;
  int smithy = 1;
};

/// A battlefield without a vibration device (`haptics` unset).
class CombatScene : public ::testing::Test, public TestVillage {
 protected:
  CombatScene();

  /// Builds the managers (phases of `dailyTime` seconds), the houses at
  /// `levels` and `objects` (JSON objects, each starting with a comma), runs
  /// the creation steps and hands the houses their saved levels.
  void Build(const std::string& objects, HouseLevels levels = {}, float dailyTime = 1000);

  void Step(int frames = 1, float dt = kDt);
  /// A copy of template `templateName` at `at` using record `record`.
  Enemy& SpawnEnemy(Vec3 at, const std::string& record = "Enemy1", const std::string& templateName = "Enemy");

  std::vector<std::shared_ptr<EnemyData>> enemyRecords;
  std::shared_ptr<TowerData> towerData = std::make_shared<TowerData>();
  std::shared_ptr<TowerData> ballData = std::make_shared<TowerData>();
  std::shared_ptr<TowersHouseData> towersHouseData = std::make_shared<TowersHouseData>();
  LogCapture log;
};

}  // namespace hg::test
