/*
 * Builds a village for day and night combat tests and offers helpers to spawn units and inspect
 * the result. Build registers the records and templates first, then assembles the scene text from
 * the chosen options, and initialises the houses last. The spawn helpers copy templates out of
 * that content into that scene, so they need a finished Build. Enemies get their record from the
 * caller, while warriors use the one named in their template.
 */
#include "CombatVillage.h"

#include <vector>

#include "core/PlayerData.h"

namespace hg::test {
namespace {

// Detection: two spheres of radius 2 touch when their centres are under 4 m apart.
std::string Unit(const std::string& name, const std::string& tag, const std::string& component) {
  // The trigger's text ends with a comma, so `component` has to supply at least one component to
  // follow it.
  return UnitTemplateJson(name, tag, R"({"type": "TriggerVolume", "shape": "sphere", "radius": 2}, )" + component);
}

}  // namespace

void CombatVillage::Build(const CombatOptions& o) {
  NewContent();
  auto player = std::make_shared<PlayerData>();
  // With nothing in the wallet at the start, a test can read a reward directly from Money().
  player->WoodStartCount = 0;
  player->MoneyStartCount = 0;
  AddRecord(player, "PlayerData");
  AddRecord(warriorData, "WarriorData");
  AddRecord(templateEnemyData, "EnemyData");
  // No wood label is among the templates below, so the reference is cleared.
  citizenData->PlusOneWood.Set(nullptr);
  AddRecord(citizenData, "CitizenData");
  mainHouseData->Id = "MainHouse";
  AddRecord(mainHouseData, "MainHouseData");
  smithyData->Id = "Smithy";
  AddRecord(smithyData, "SmithyHouseData");

  const std::vector<std::string> templates = {
      Unit("Warrior", "Warrior", std::string(R"({"type": "Warrior", "WarriorData": "WarriorData", )") + kSkinList + "}"),
      Unit("Enemy", "Enemy", std::string(R"({"type": "Enemy", "EnemyData": "EnemyData", )") + kSkinList + "}"),
      UnitTemplateJson("Citizen", "", std::string(R"({"type": "Citizen", "CitizenData": "CitizenData", )") + kSkinList + "}"),
      PlusOneTemplateJson("PlusOneCoin"),
      EmptyTemplateJson("EnemyDieEffect"),
      EmptyTemplateJson("WarriorDieEffect"),
  };
  if (!AddTemplates(templates, "combat-test")) return;
  // Must follow AddTemplates, which makes the template available. Enemy records get their effects
  // later, in NewEnemyData.
  warriorData->DieEffect.Set(content->FindTemplate("WarriorDieEffect"));

  // The enemies' marker has radius 0, so their destination is the marker itself and a test can
  // compare it with a fixed point.
  std::string objects = ManagersJson(o.dailyTime) + ", " + GroundJson() + R"(,
    {"name": "Rally", "tag": "DefaultPosition", "position": )" + Json(kRally) +
                        R"(, "components": [{"type": "DefaultPositionComponent", "radius": )" +
                        std::to_string(o.rallyRadius) + R"(}]},
    {"name": "EnemyRally", "tag": "DefaultPositionEnemy", "position": )" + Json(o.enemyMarker) +
                        R"(, "components": [{"type": "DefaultPositionComponent", "radius": 0}]})";
  if (o.mainHouse) objects += ", " + SpawningMainHouseJson(R"(, "position": )" + Json(Home()));
  if (o.smithyLevel > 0) {
    objects += R"(, {"name": "Smithy", "position": [20, 0, -20],
      "components": [{"type": "SmithyHouse", "SmithyHouseData": "SmithyHouseData"}]})";
  }
  if (!BuildScene(objects, "combat-test")) return;

  // The conditions repeat those above, because a house left out of the scene cannot be given a
  // level.
  if (o.smithyLevel > 0) InitHouse("Smithy", o.smithyLevel);
  if (o.mainHouse) InitHouse("MainHouse", 1);
}

// A failed ASSERT_TRUE leaves only this function, so the calling test goes on unless it checks for
// the fatal failure itself.
void CombatVillage::UntilNight() { ASSERT_TRUE(StepUntil([&] { return !IsDay(); }, 2000)); }

// Each call makes a separate record, so a test can change one enemy's values without touching
// another's.
std::shared_ptr<EnemyData> CombatVillage::NewEnemyData() const {
  auto data = std::make_shared<EnemyData>();
  data->DieEffect.Set(content->FindTemplate("EnemyDieEffect"));
  data->PlusOneCoin.Set(content->FindTemplate("PlusOneCoin"));
  return data;
}

Enemy& CombatVillage::SpawnEnemy(Vec3 at, std::shared_ptr<EnemyData> data) {
  SceneObject& copy = content->FindTemplate("Enemy")->Instantiate(*scene, at, Quat::Identity());
  Enemy* enemy = copy.GetComponent<Enemy>();
  // Takes the place of the template's own "EnemyData" record, so changes to templateEnemyData do
  // not reach enemies spawned here.
  enemy->SetData(std::move(data));
  return *enemy;
}

Warrior& CombatVillage::SpawnWarrior(Vec3 at) {
  SceneObject& copy = content->FindTemplate("Warrior")->Instantiate(*scene, at, Quat::Identity());
  return *copy.GetComponent<Warrior>();
}

size_t CombatVillage::CountNamed(const std::string& name) const {
  size_t n = 0;
  for (SceneObject* o : scene->Objects()) n += o->Name() == name ? 1 : 0;
  return n;
}

// Two active skins give -1, just as none does: with Skin0 and Skin3 on, the loop stores 0 and then
// gives up at 3. A missing child counts as inactive.
int CombatVillage::ActiveSkin(const SceneObject& object) {
  int found = -1;
  for (int i = 0; i < 5; ++i) {
    const SceneObject* skin = object.FindDescendant("Skin" + std::to_string(i));
    if (skin && skin->ActiveSelf()) {
      if (found >= 0) return -1;
      found = i;
    }
  }
  return found;
}

}  // namespace hg::test
