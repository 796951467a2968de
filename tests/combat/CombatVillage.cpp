#include "CombatVillage.h"

#include <sstream>

#include "app/GameSession.h"
#include "buildings/BasicHouse.h"
#include "core/PlayerData.h"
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

std::string Vec(Vec3 v) {
  std::ostringstream s;
  s << "[" << v.x << "," << v.y << "," << v.z << "]";
  return s.str();
}

// Five stage models, each with its own animation driver.
std::string Skins() {
  std::string s;
  for (int i = 0; i < 5; ++i) {
    if (i) s += ",";
    s += R"({"name": "Skin)" + std::to_string(i) + R"(", "components": [{"type": "AnimDriver"}]})";
  }
  return s;
}

constexpr const char* kSkinList = R"("skins": ["Skin0", "Skin1", "Skin2", "Skin3", "Skin4"])";

// Detection: two spheres of radius 2 touch when their centres are under 4 m apart.
std::string Unit(const std::string& name, const std::string& tag, const std::string& component) {
  return R"({"name": ")" + name + R"(", "root": {"name": ")" + name + R"(", "tag": ")" + tag + R"(",
    "components": [{"type": "NavAgent", "radius": 0.3},
                   {"type": "TriggerVolume", "shape": "sphere", "radius": 2},
                   )" + component + R"(],
    "children": [)" + Skins() + "]}}";
}

template <class T>
std::shared_ptr<T> Named(std::shared_ptr<T> record, const std::string& name) {
  record->Name = name;
  return record;
}

}  // namespace

CombatVillage::CombatVillage() { Log::SetConsoleLevel(LogLevel::Warning, true); }

CombatVillage::~CombatVillage() = default;

void CombatVillage::Build(const CombatOptions& o) {
  Random::Seed(20261222);
  content = ContentLibrary::Empty(Registry());
  auto player = std::make_shared<PlayerData>();
  player->WoodStartCount = 0;
  player->MoneyStartCount = 0;
  content->AddTuning(Named(player, "PlayerData"));
  content->AddTuning(Named(warriorData, "WarriorData"));
  content->AddTuning(Named(templateEnemyData, "EnemyData"));
  citizenData->PlusOneWood.Set(nullptr);
  content->AddTuning(Named(citizenData, "CitizenData"));
  mainHouseData->Id = "MainHouse";
  content->AddTuning(Named(mainHouseData, "MainHouseData"));
  smithyData->Id = "Smithy";
  content->AddTuning(Named(smithyData, "SmithyHouseData"));

  const std::vector<std::string> templates = {
      Unit("Warrior", "Warrior", std::string(R"({"type": "Warrior", "WarriorData": "WarriorData", )") + kSkinList + "}"),
      Unit("Enemy", "Enemy", std::string(R"({"type": "Enemy", "EnemyData": "EnemyData", )") + kSkinList + "}"),
      R"({"name": "Citizen", "root": {"name": "Citizen",
        "components": [{"type": "NavAgent", "radius": 0.3},
                       {"type": "Citizen", "CitizenData": "CitizenData", )" + std::string(kSkinList) + R"(}],
        "children": [)" + Skins() + "]}}",
      R"({"name": "PlusOneCoin", "root": {"name": "PlusOneCoin",
        "components": [{"type": "PlusOneCoin", "text": "Text"}],
        "children": [{"name": "Text", "components": [{"type": "TextLabel"}]}]}})",
      R"({"name": "EnemyDieEffect", "root": {"name": "EnemyDieEffect"}})",
      R"({"name": "WarriorDieEffect", "root": {"name": "WarriorDieEffect"}})",
  };
  for (const std::string& t : templates) {
    auto added = content->AddTemplate(JsonValue::parse(t), "combat-test");
    ASSERT_TRUE(added.Ok()) << added.Error();
  }
  warriorData->DieEffect.Set(content->FindTemplate("WarriorDieEffect"));

  std::string objects = R"(
    {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "Game", "dailyTime": )" +
                        std::to_string(o.dailyTime) + R"(},
      {"type": "Player", "PlayerData": "PlayerData"}, {"type": "EntitiesManager"}, {"type": "VibrationManager"}]},
    {"name": "Ground", "components": [{"type": "NavSurface", "size": [60, 60], "cellSize": 0.25}]},
    {"name": "Rally", "tag": "DefaultPosition", "position": )" + Vec(kRally) +
                        R"(, "components": [{"type": "DefaultPositionComponent", "radius": )" +
                        std::to_string(o.rallyRadius) + R"(}]},
    {"name": "EnemyRally", "tag": "DefaultPositionEnemy", "position": )" + Vec(o.enemyMarker) +
                        R"(, "components": [{"type": "DefaultPositionComponent", "radius": 0}]})";
  if (o.mainHouse) {
    objects += R"(, {"name": "MainHouse", "components": [{"type": "MainHouse", "MainHouseData": "MainHouseData",
      "CitizenTemplate": "Citizen", "WarriorTemplate": "Warrior", "spawnPosition": "MainHouse/Spawn"}],
      "children": [{"name": "Spawn", "position": )" + Vec(Home()) + "}]}";
  }
  if (o.smithyLevel > 0) {
    objects += R"(, {"name": "Smithy", "position": [20, 0, -20],
      "components": [{"type": "SmithyHouse", "SmithyHouseData": "SmithyHouseData"}]})";
  }

  scene = std::make_unique<Scene>();
  scene->SetService<Haptics>(haptics);
  auto built = content->BuildScene(JsonValue::parse("{\"objects\": [" + objects + "]}"), "combat-test", *scene);
  ASSERT_TRUE(built.Ok()) << built.Error();

  // What the house data injector does at scene start: each house gets its record.
  auto init = [&](const char* path, int level) {
    auto* house = scene->FindByPath(path)->GetComponent<BasicHouse>();
    auto record = std::make_shared<HouseData>();
    record->Id = path;
    record->Level = level;
    record->WasBuilt = true;
    house->InitState(record);
  };
  if (o.smithyLevel > 0) init("Smithy", o.smithyLevel);
  if (o.mainHouse) init("MainHouse", 1);
}

bool CombatVillage::StepUntil(const std::function<bool()>& done, double seconds) {
  const int frames = static_cast<int>(seconds / kStep + 0.5);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    scene->Step(kStep);
  }
  return done();
}

void CombatVillage::StepSeconds(double seconds) { StepFrames(static_cast<int>(seconds / kStep + 0.5)); }

void CombatVillage::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) scene->Step(kStep);
}

void CombatVillage::UntilNight() { ASSERT_TRUE(StepUntil([&] { return !IsDay(); }, 2000)); }

std::shared_ptr<EnemyData> CombatVillage::NewEnemyData() const {
  auto data = std::make_shared<EnemyData>();
  data->DieEffect.Set(content->FindTemplate("EnemyDieEffect"));
  data->PlusOneCoin.Set(content->FindTemplate("PlusOneCoin"));
  return data;
}

Enemy& CombatVillage::SpawnEnemy(Vec3 at, std::shared_ptr<EnemyData> data) {
  SceneObject& copy = content->FindTemplate("Enemy")->Instantiate(*scene, at, Quat::Identity());
  Enemy* enemy = copy.GetComponent<Enemy>();
  enemy->SetData(std::move(data));
  return *enemy;
}

Warrior& CombatVillage::SpawnWarrior(Vec3 at) {
  SceneObject& copy = content->FindTemplate("Warrior")->Instantiate(*scene, at, Quat::Identity());
  return *copy.GetComponent<Warrior>();
}

std::vector<Citizen*> CombatVillage::Citizens() const {
  std::vector<Citizen*> out;
  for (const auto& e : EntitiesManager::Instance()->Citizens) out.push_back(e.Get());
  return out;
}

std::vector<Warrior*> CombatVillage::Warriors() const {
  std::vector<Warrior*> out;
  for (const auto& e : EntitiesManager::Instance()->Warriors) out.push_back(e.Get());
  return out;
}

size_t CombatVillage::CountNamed(const std::string& name) const {
  size_t n = 0;
  for (SceneObject* o : scene->Objects()) n += o->Name() == name ? 1 : 0;
  return n;
}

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
