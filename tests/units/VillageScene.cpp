/*
 * Assembles the village that the units tests play in. Build fills a new content library with
 * tuning records, then with templates that refer to those records by name, and finally joins the
 * scene's JSON objects into one string for the loader. House levels are handed over once the
 * objects exist. Tree and Home look things up in the finished scene, so they are valid only after
 * a successful Build.
 */
#include "units/VillageScene.h"

#include <string>

#include "buildings/SawmillHouse.h"
#include "buildings/SmithyHouse.h"

namespace hg::test {

void VillageScene::Build(const VillageOptions& o) {
  NewContent();
  auto player = std::make_shared<PlayerData>();
  player->WoodStartCount = 0;
  player->MoneyStartCount = 0;
  AddRecord(player, "PlayerData");
  citizenData->PlusOneWood.Set(nullptr);
  AddRecord(citizenData, "CitizenData");
  AddRecord(warriorData, "WarriorData");
  mainHouseData->Id = "MainHouse";
  AddRecord(mainHouseData, "MainHouseData");
  auto sawmill = std::make_shared<SawmillHouseData>();
  sawmill->Id = "Sawmill";
  AddRecord(sawmill, "SawmillHouseData");
  auto smithy = std::make_shared<SmithyHouseData>();
  smithy->Id = "Smithy";
  AddRecord(smithy, "SmithyHouseData");
  auto trees = std::make_shared<TreeData>();
  AddRecord(trees, "TreeData");
  const std::vector<std::string> templates = {
      UnitTemplateJson("Citizen", "", std::string(R"({"type": "Citizen", "CitizenData": "CitizenData", )") + kSkinList + "}"),
      UnitTemplateJson("Warrior", "Warrior",
                       std::string(R"({"type": "TriggerVolume"}, {"type": "Warrior", "WarriorData": "WarriorData", )") +
                           kSkinList + "}"),
      PlusOneTemplateJson("PlusOneWood"),
      EmptyTemplateJson("CutEffect"),
  };
  if (!AddTemplates(templates, "units-test")) return;
  // These references can only be set now, since FindTemplate needs the templates added just above.
  citizenData->PlusOneWood.Set(content->FindTemplate("PlusOneWood"));
  trees->DestroyEffect.Set(content->FindTemplate("CutEffect"));

  // Each optional piece below starts with its own comma, so any combination of them still forms a
  // valid list.
  std::string objects = ManagersJson(o.dailyTime) + ", " + GroundJson() + ", " + SpawningMainHouseJson();
  if (o.withMarker) {
    objects += R"(, {"name": "Rally", "tag": "DefaultPosition", "position": [0, 0, 10],
      "components": [{"type": "DefaultPositionComponent", "radius": 1}]})";
  }
  // The wall's 60 m along z match the depth of the ground, leaving no way around it. Zero means no
  // wall, so one at x = 0 cannot be requested.
  if (o.wallX != 0) {
    objects += R"(, {"name": "Wall", "position": )" + Json({o.wallX, 0, 0}) +
               R"(, "components": [{"type": "NavObstacle", "size": [1, 3, 60]}]})";
  }
  if (o.sawmillLevel > 0) objects += R"(, {"name": "Sawmill", "position": [-20, 0, -20], "components": [{"type": "SawmillHouse", "SawmillHouseData": "SawmillHouseData"}]})";
  if (o.smithyLevel > 0) objects += R"(, {"name": "Smithy", "position": [20, 0, -20], "components": [{"type": "SmithyHouse", "SmithyHouseData": "SmithyHouseData"}]})";
  // The index becomes the name: the first tree is "Tree0" with its visual at "Tree0/Visual", which
  // is how Tree(0) finds it.
  for (size_t i = 0; i < o.trees.size(); ++i) {
    const std::string name = "Tree" + std::to_string(i);
    objects += R"(, {"name": ")" + name + R"(", "position": )" + Json(o.trees[i]) +
               R"(, "components": [{"type": "GameTree", "TreeData": "TreeData", "visual": ")" + name +
               R"(/Visual"}], "children": [{"name": "Visual", "scale": [1.5, 1.5, 1.5]}]})";
  }
  if (!BuildScene(objects, "units-test")) return;

  // Same conditions as for the objects above, because InitHouse needs a house at that path.
  if (o.sawmillLevel > 0) InitHouse("Sawmill", o.sawmillLevel);
  if (o.smithyLevel > 0) InitHouse("Smithy", o.smithyLevel);
  InitHouse("MainHouse", 1);
}

GameTree& VillageScene::Tree(size_t i) const { return *Named("Tree" + std::to_string(i)).GetComponent<GameTree>(); }

Vec3 VillageScene::Home() const { return EntitiesManager::Instance()->MainHouse->SpawnPosition().Position(); }

}  // namespace hg::test
