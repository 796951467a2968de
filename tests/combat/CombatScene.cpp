#include "combat/CombatScene.h"

#include <cassert>
#include <sstream>

#include "app/GameSession.h"
#include "buildings/BasicHouse.h"
#include "combat/Enemy.h"
#include "persistence/HouseData.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Random.h"

namespace hg::test {
namespace {

ComponentRegistry& Registry() {
  static ComponentRegistry& registry = []() -> ComponentRegistry& {
    RegisterGameContent(ComponentRegistry::Global());
    return ComponentRegistry::Global();
  }();
  return registry;
}

template <class T>
std::shared_ptr<T> WithName(std::shared_ptr<T> record, const std::string& name) {
  record->Name = name;
  return record;
}

constexpr const char* kEnemy = R"({"name": "Enemy", "root": {"name": "Enemy", "tag": "Enemy",
  "components": [{"type": "TriggerVolume", "shape": "sphere", "radius": 0.5},
                 {"type": "Enemy", "EnemyData": "Enemy1"}]}})";

constexpr const char* kCannonball = R"({"name": "Cannonball", "root": {"name": "Cannonball",
  "components": [{"type": "PhysicsBody", "isKinematic": true},
                 {"type": "TriggerVolume", "shape": "sphere", "radius": 0.2},
                 {"type": "Cannonball", "TowerData": "BallData"}]}})";

constexpr const char* kBoom = R"({"name": "Boom", "root": {"name": "Boom"}})";

}  // namespace

std::string Json(Vec3 v) {
  std::ostringstream s;
  s << "[" << v.x << "," << v.y << "," << v.z << "]";
  return s.str();
}

CombatScene::CombatScene() { Log::SetConsoleLevel(LogLevel::Warning, true); }

CombatScene::~CombatScene() = default;

void CombatScene::Build(const std::string& objects, HouseLevels levels, float dailyTime) {
  Random::Seed(20261222);
  content = ContentLibrary::Empty(Registry());
  auto player = std::make_shared<PlayerData>();
  player->MoneyStartCount = 0;
  content->AddTuning(WithName(player, "PlayerData"));
  for (int level = 1; level <= 5; ++level) {
    auto record = std::make_shared<EnemyData>();
    record->Level = level;
    record->HealthPoints = 100;
    record->Speed = 0;
    content->AddTuning(WithName(record, "Enemy" + std::to_string(level)));
    enemyRecords.push_back(record);
  }
  content->AddTuning(WithName(towerData, "TowerData"));
  content->AddTuning(WithName(ballData, "BallData"));
  towersHouseData->Id = "Towers";
  content->AddTuning(WithName(towersHouseData, "TowersHouseData"));
  auto mainData = std::make_shared<MainHouseData>();
  mainData->Id = "MainHouse";
  content->AddTuning(WithName(mainData, "MainHouseData"));
  auto smithyData = std::make_shared<SmithyHouseData>();
  smithyData->Id = "Smithy";
  content->AddTuning(WithName(smithyData, "SmithyHouseData"));
  for (const char* t : {kEnemy, kCannonball, kBoom}) {
    auto added = content->AddTemplate(JsonValue::parse(t), "combat-test");
    ASSERT_TRUE(added.Ok()) << added.Error();
  }
  towerData->CannonballTemplate.Set(content->FindTemplate("Cannonball"));
  ballData->ExplosionEffect.Set(content->FindTemplate("Boom"));

  const std::string doc = R"({"objects": [
    {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "Game", "dailyTime": )" +
                          std::to_string(dailyTime) + R"(},
      {"type": "Player", "PlayerData": "PlayerData"}, {"type": "EntitiesManager"}, {"type": "VibrationManager"}]},
    {"name": "Towers", "position": [-30, 0, -30], "components": [{"type": "TowersHouse", "TowersHouseData": "TowersHouseData"}]},
    {"name": "MainHouse", "position": [30, 0, -30], "components": [{"type": "MainHouse", "MainHouseData": "MainHouseData"}]},
    {"name": "Smithy", "position": [-30, 0, 30], "components": [{"type": "SmithyHouse", "SmithyHouseData": "SmithyHouseData"}]})" +
                          objects + "]}";
  scene = std::make_unique<Scene>();
  auto built = content->BuildScene(JsonValue::parse(doc), "combat-test", *scene);
  ASSERT_TRUE(built.Ok()) << built.Error();

  // What the house data injector does at scene start.
  auto init = [&](const char* name, int level) {
    auto record = std::make_shared<HouseData>();
    record->Id = name;
    record->Level = level;
    record->WasBuilt = true;
    Named(name).GetComponent<BasicHouse>()->InitState(record);
  };
  init("Towers", levels.towers);
  init("MainHouse", levels.main);
  init("Smithy", levels.smithy);
}

void CombatScene::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) scene->Step(dt);
}

Enemy& CombatScene::SpawnEnemy(Vec3 at, const std::string& record) {
  SceneObject& copy = content->FindTemplate("Enemy")->Instantiate(*scene, at, Quat::Identity());
  Enemy* enemy = copy.GetComponent<Enemy>();
  assert(enemy && "the Enemy template carries an Enemy");
  enemy->SetData(content->Tuning<EnemyData>(record));
  return *enemy;
}

SceneObject& CombatScene::Named(const std::string& name) const {
  SceneObject* o = scene->FindByPath(name);
  assert(o && "object of the test scene");
  return *o;
}

}  // namespace hg::test
