/*
 * Sets up the battlefield that the combat tests run on, from tuning records, JSON templates and
 * three houses. Build works in a fixed order, because each stage looks up what an earlier one
 * registered: records, templates, the links from records to templates, the scene, and last the
 * house levels. Stepping and spawning use the scene and content that Build leaves behind, so it
 * has to run first. The fixture keeps shared pointers to the tower, ball, towers house and enemy
 * records, through which a test can tune them.
 */
#include "combat/CombatScene.h"

#include <cassert>

#include "combat/Enemy.h"

namespace hg::test {
namespace {

constexpr const char* kEnemy = R"({"name": "Enemy", "root": {"name": "Enemy", "tag": "Enemy",
  "components": [{"type": "TriggerVolume", "shape": "sphere", "radius": 0.5},
                 {"type": "Enemy", "EnemyData": "Enemy1"}]}})";

// As the shipped enemy: its trigger on the object, its body on a child.
constexpr const char* kBodiedEnemy = R"({"name": "BodiedEnemy", "root": {"name": "BodiedEnemy", "tag": "Enemy",
  "components": [{"type": "TriggerVolume", "shape": "sphere", "radius": 0.5},
                 {"type": "Enemy", "EnemyData": "Enemy1"}],
  "children": [{"name": "Body", "tag": "EnemyBody",
                "components": [{"type": "TriggerVolume", "shape": "sphere", "radius": 0.5}]}]}})";

// The component's "TowerData" field names the record "BallData" here, so the blast settings stay
// apart from those of the record called "TowerData".
constexpr const char* kCannonball = R"({"name": "Cannonball", "root": {"name": "Cannonball",
  "components": [{"type": "PhysicsBody", "isKinematic": true},
                 {"type": "TriggerVolume", "shape": "sphere", "radius": 0.2},
                 {"type": "Cannonball", "TowerData": "BallData"}]}})";

}  // namespace

CombatScene::CombatScene() : TestVillage(kDt) { haptics.reset(); }

void CombatScene::Build(const std::string& objects, HouseLevels levels, float dailyTime) {
  NewContent();
  auto player = std::make_shared<PlayerData>();
  player->MoneyStartCount = 0;
  AddRecord(player, "PlayerData");
  for (int level = 1; level <= 5; ++level) {
    auto record = std::make_shared<EnemyData>();
    record->Level = level;
    record->HealthPoints = 100;
    // Enemies that cannot walk stay where a test puts them, so distances to a blast hold for the
    // whole flight.
    record->Speed = 0;
    AddRecord(record, "Enemy" + std::to_string(level));
    // Record "Enemy3" ends up at index 2. The list is not cleared, so a second Build on one
    // fixture would append five more behind the first five.
    enemyRecords.push_back(record);
  }
  AddRecord(towerData, "TowerData");
  AddRecord(ballData, "BallData");
  towersHouseData->Id = "Towers";
  AddRecord(towersHouseData, "TowersHouseData");
  auto mainData = std::make_shared<MainHouseData>();
  mainData->Id = "MainHouse";
  AddRecord(mainData, "MainHouseData");
  auto smithyData = std::make_shared<SmithyHouseData>();
  smithyData->Id = "Smithy";
  AddRecord(smithyData, "SmithyHouseData");
  // A failure here ends Build before any scene is made. The two links below have to wait for this
  // call, since they look the templates up by name.
  if (!AddTemplates({kEnemy, kBodiedEnemy, kCannonball, EmptyTemplateJson("Boom")}, "combat-test")) return;
  towerData->CannonballTemplate.Set(content->FindTemplate("Cannonball"));
  ballData->ExplosionEffect.Set(content->FindTemplate("Boom"));

  const std::string houses = ManagersJson(dailyTime) + R"(,
    {"name": "Towers", "position": [-30, 0, -30], "components": [{"type": "TowersHouse", "TowersHouseData": "TowersHouseData"}]},
    {"name": "MainHouse", "position": [30, 0, -30], "components": [{"type": "MainHouse", "MainHouseData": "MainHouseData"}]},
    {"name": "Smithy", "position": [-30, 0, 30], "components": [{"type": "SmithyHouse", "SmithyHouseData": "SmithyHouseData"}]})";
  if (!BuildScene(houses + objects, "combat-test")) return;

  // The names must match the objects in the JSON above, and the levels can be given only once the
  // scene holds those houses.
  InitHouse("Towers", levels.towers);
  InitHouse("MainHouse", levels.main);
  InitHouse("Smithy", levels.smithy);
}

void CombatScene::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) scene->Step(dt);
}

Enemy& CombatScene::SpawnEnemy(Vec3 at, const std::string& record, const std::string& templateName) {
  SceneObject& copy = content->FindTemplate(templateName)->Instantiate(*scene, at, Quat::Identity());
  Enemy* enemy = copy.GetComponent<Enemy>();
  assert(enemy && "the Enemy template carries an Enemy");
  // The template comes with "Enemy1", and this replaces it with the record asked for, so one
  // template serves all five levels.
  enemy->SetData(content->Tuning<EnemyData>(record));
  return *enemy;
}

}  // namespace hg::test
