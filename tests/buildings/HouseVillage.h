#pragma once
// A small village for the buildings' tests: the managers, a camera looking
// along +z at the origin, an in-memory store, recorded haptics and the
// buildings' records, built from JSON the way the shipped scene is.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildings/BasicHouse.h"
#include "buildings/BasicHouseData.h"
#include "buildings/HouseSpawnPointData.h"
#include "buildings/MainHouseData.h"
#include "core/GameData.h"
#include "core/PlayerData.h"
#include "persistence/PlayerPersistantData.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/store/PrefStore.h"
#include "support/TestVillage.h"

namespace hg::test {

/// The plainest building: a BasicHouse whose model is the base model, so the
/// view and the construction sites are tested apart from any kind of house.
class TestHouse : public BasicHouse {
 public:
  const hg::BasicHouseModel* BaseModel() const { return BasicHouseModel.get(); }

 protected:
  void OnAwake() override;
};

/// Exact in binary, so game times add up exactly.
inline constexpr float kDt = 0.25f;

/// Scene object JSON of a building named `name` with a component `type`
/// (extra fields `fields`, a JSON member list starting with a comma, or ""):
/// collider tagged "House", InteractiveComponent, five skins, effect
/// component, labels Info/LevelText and Info/CostText, countdown
/// BuildingUI/TimeText, panel Panel with UpgradeButton and CloseButton bound
/// to Upgrade and HideUpgradeUI. `children` adds child objects (",{...}").
std::string HouseJson(const std::string& name, const std::string& type, const std::string& record,
                      const std::string& position, const std::string& fields = "", const std::string& children = "");
/// The main house named "MainHouse" at the origin, spawning at MainHouse/Spawn.
std::string MainHouseJson();
/// A construction site named `name` at `position` building from "SiteData"
/// (or `siteRecord`) for the record Id of `basicRecord`.
std::string SiteJson(const std::string& name, const std::string& position, const std::string& basicRecord,
                     const std::string& siteRecord = "SiteData");

/// Steps (TestVillage) are frames of kDt seconds.
class HouseVillage : public TestVillage {
 public:
  /// Registers the game's content (once per process) and makes the records:
  /// "PlayerData" (10 wood, 10 money), "GameData" (no first start),
  /// "MainHouseData" (Id "MainHouse"), "TestHouseData" (Id "TestHouse"),
  /// "SiteData" (raises the "TestHouse" template). Templates: "Citizen",
  /// "Warrior", "TestHouse", "Effect".
  HouseVillage();
  ~HouseVillage();

  /// Stores `text` as the saved progress; call before Build. Without it,
  /// Build stores the wallet's start counts and no first start (so the
  /// tutorial leaves touch on), unless `firstLaunch` is set.
  void Save(const std::string& text);
  bool firstLaunch = false;
  /// Builds the managers, the camera, `objects` (JSON objects separated by
  /// commas) and last the injector serving `sites` (JSON strings separated by
  /// commas) and `mainHouse` (a path, or "" for none). Creation steps run.
  void Build(const std::string& objects, const std::string& sites, const std::string& mainHouse);

  void Step(int frames = 1) { StepFrames(frames); }
  /// Press then release at the screen point of `world`, one frame each.
  void Tap(Vec3 world);
  Vec2 ScreenOf(Vec3 world);

  /// The save record the player data manager holds.
  PlayerPersistantData& Record();
  /// The saved text in the store ("" when none).
  std::string SavedText();

  std::shared_ptr<PlayerData> playerData = std::make_shared<PlayerData>();
  std::shared_ptr<GameData> gameData = std::make_shared<GameData>();
  std::shared_ptr<MainHouseData> mainHouseData = std::make_shared<MainHouseData>();
  std::shared_ptr<BasicHouseData> testHouseData = std::make_shared<BasicHouseData>();
  std::shared_ptr<HouseSpawnPointData> siteData = std::make_shared<HouseSpawnPointData>();
  std::shared_ptr<PrefStore> store;

 private:
  bool saved_ = false;
};

}  // namespace hg::test
