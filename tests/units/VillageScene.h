#pragma once
// A small village for the units tests, built from scene JSON through the
// content loader (so the authored field names are the ones content uses):
// the managers, a walkable ground, a main house with its spawn point, a rally
// marker, trees, and optionally a sawmill and a smithy at chosen levels.
// The main house fills the village with its citizens and warriors from the
// "Citizen" and "Warrior" templates in the first frame.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "buildings/BasicHouse.h"
#include "buildings/MainHouse.h"
#include "buildings/MainHouseData.h"
#include "buildings/SawmillHouseData.h"
#include "buildings/SmithyHouseData.h"
#include "combat/Warrior.h"
#include "combat/WarriorData.h"
#include "core/EntitiesManager.h"
#include "core/Game.h"
#include "core/Player.h"
#include "core/PlayerData.h"
#include "persistence/HouseData.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/Haptics.h"
#include "platform/scene/Log.h"
#include "platform/scene/Math.h"
#include "platform/scene/Scene.h"
#include "support/TestVillage.h"
#include "units/Citizen.h"
#include "units/CitizenData.h"
#include "units/GameTree.h"
#include "units/TreeData.h"

namespace hg::test {

/// One physics step per frame keeps arrival tests and frames in lockstep.
inline constexpr float kStep = 0.02f;

struct VillageOptions {
  /// Seconds of each day and night phase.
  float dailyTime = 1000;
  std::vector<Vec3> trees;
  /// 0: no such building in the scene.
  int sawmillLevel = 0;
  int smithyLevel = 0;
  /// A wall of this many metres along z at x = wallX splits the ground in two (0: none).
  float wallX = 0;
  bool withMarker = true;
};

/// Steps (TestVillage) are frames of kStep seconds.
class VillageScene : public ::testing::Test, public TestVillage {
 protected:
  VillageScene() : TestVillage(kStep) {}

  /// Builds the scene (creation steps run) and hands the houses their saved levels.
  void Build(const VillageOptions& options);

  GameTree& Tree(size_t i) const;
  bool IsDay() const { return Game::Instance()->DayIsNow(); }
  int Wood() const { return Player::Instance()->Wood; }
  Vec3 Home() const;

  std::shared_ptr<CitizenData> citizenData = std::make_shared<CitizenData>();
  std::shared_ptr<WarriorData> warriorData = std::make_shared<WarriorData>();
  std::shared_ptr<MainHouseData> mainHouseData = std::make_shared<MainHouseData>();
  LogCapture log;
};

}  // namespace hg::test
