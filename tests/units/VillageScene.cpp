#include "units/VillageScene.h"

#include <sstream>

#include "app/GameSession.h"
#include "buildings/SawmillHouse.h"
#include "buildings/SmithyHouse.h"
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

constexpr const char* kCitizen = R"({"name": "Citizen", "root": {"name": "Citizen",
  "components": [{"type": "NavAgent", "radius": 0.3}, {"type": "Citizen", "CitizenData": "CitizenData",
                  "skins": ["Skin0", "Skin1", "Skin2", "Skin3", "Skin4"]}],
  "children": [SKINS]}})";

constexpr const char* kWarrior = R"({"name": "Warrior", "root": {"name": "Warrior", "tag": "Warrior",
  "components": [{"type": "NavAgent", "radius": 0.3}, {"type": "TriggerVolume"},
                 {"type": "Warrior", "WarriorData": "WarriorData",
                  "skins": ["Skin0", "Skin1", "Skin2", "Skin3", "Skin4"]}],
  "children": [SKINS]}})";

constexpr const char* kMarker = R"({"name": "PlusOneWood", "root": {"name": "PlusOneWood",
  "components": [{"type": "PlusOneCoin", "text": "Text"}],
  "children": [{"name": "Text", "components": [{"type": "TextLabel"}]}]}})";

constexpr const char* kCutEffect = R"({"name": "CutEffect", "root": {"name": "CutEffect"}})";

std::string WithSkins(std::string json) {
  json.replace(json.find("SKINS"), 5, Skins());
  return json;
}

template <class T>
std::shared_ptr<T> Named(std::shared_ptr<T> record, const std::string& name) {
  record->Name = name;
  return record;
}

}  // namespace

VillageScene::VillageScene() { Log::SetConsoleLevel(LogLevel::Warning, true); }

VillageScene::~VillageScene() = default;

void VillageScene::Build(const VillageOptions& o) {
  Random::Seed(20261222);
  content = ContentLibrary::Empty(Registry());
  auto player = std::make_shared<PlayerData>();
  player->WoodStartCount = 0;
  player->MoneyStartCount = 0;
  content->AddTuning(Named(player, "PlayerData"));
  citizenData->PlusOneWood.Set(nullptr);
  content->AddTuning(Named(citizenData, "CitizenData"));
  content->AddTuning(Named(warriorData, "WarriorData"));
  mainHouseData->Id = "MainHouse";
  content->AddTuning(Named(mainHouseData, "MainHouseData"));
  auto sawmill = std::make_shared<SawmillHouseData>();
  sawmill->Id = "Sawmill";
  content->AddTuning(Named(sawmill, "SawmillHouseData"));
  auto smithy = std::make_shared<SmithyHouseData>();
  smithy->Id = "Smithy";
  content->AddTuning(Named(smithy, "SmithyHouseData"));
  auto trees = std::make_shared<TreeData>();
  content->AddTuning(Named(trees, "TreeData"));
  for (const std::string& t : {WithSkins(kCitizen), WithSkins(kWarrior), std::string(kMarker), std::string(kCutEffect)}) {
    auto added = content->AddTemplate(JsonValue::parse(t), "units-test");
    ASSERT_TRUE(added.Ok()) << added.Error();
  }
  citizenData->PlusOneWood.Set(content->FindTemplate("PlusOneWood"));
  trees->DestroyEffect.Set(content->FindTemplate("CutEffect"));

  std::string objects = R"(
    {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "Game", "dailyTime": )" +
                        std::to_string(o.dailyTime) + R"(},
      {"type": "Player", "PlayerData": "PlayerData"}, {"type": "EntitiesManager"}, {"type": "VibrationManager"}]},
    {"name": "Ground", "components": [{"type": "NavSurface", "size": [60, 60], "cellSize": 0.25}]},
    {"name": "MainHouse", "components": [{"type": "MainHouse", "MainHouseData": "MainHouseData",
      "CitizenTemplate": "Citizen", "WarriorTemplate": "Warrior", "spawnPosition": "MainHouse/Spawn"}],
      "children": [{"name": "Spawn"}]})";
  if (o.withMarker) {
    objects += R"(, {"name": "Rally", "tag": "DefaultPosition", "position": [0, 0, 10],
      "components": [{"type": "DefaultPositionComponent", "radius": 1}]})";
  }
  if (o.wallX != 0) {
    objects += R"(, {"name": "Wall", "position": )" + Vec({o.wallX, 0, 0}) +
               R"(, "components": [{"type": "NavObstacle", "size": [1, 3, 60]}]})";
  }
  if (o.sawmillLevel > 0) objects += R"(, {"name": "Sawmill", "position": [-20, 0, -20], "components": [{"type": "SawmillHouse", "SawmillHouseData": "SawmillHouseData"}]})";
  if (o.smithyLevel > 0) objects += R"(, {"name": "Smithy", "position": [20, 0, -20], "components": [{"type": "SmithyHouse", "SmithyHouseData": "SmithyHouseData"}]})";
  for (size_t i = 0; i < o.trees.size(); ++i) {
    const std::string name = "Tree" + std::to_string(i);
    objects += R"(, {"name": ")" + name + R"(", "position": )" + Vec(o.trees[i]) +
               R"(, "components": [{"type": "GameTree", "TreeData": "TreeData", "visual": ")" + name +
               R"(/Visual"}], "children": [{"name": "Visual", "scale": [1.5, 1.5, 1.5]}]})";
  }

  scene = std::make_unique<Scene>();
  scene->SetService<Haptics>(haptics);
  auto built = content->BuildScene(JsonValue::parse("{\"objects\": [" + objects + "]}"), "units-test", *scene);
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
  if (o.sawmillLevel > 0) init("Sawmill", o.sawmillLevel);
  if (o.smithyLevel > 0) init("Smithy", o.smithyLevel);
  init("MainHouse", 1);
}

bool VillageScene::StepUntil(const std::function<bool()>& done, double seconds) {
  const int frames = static_cast<int>(seconds / kStep + 0.5);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    scene->Step(kStep);
  }
  return done();
}

void VillageScene::StepSeconds(double seconds) {
  const int frames = static_cast<int>(seconds / kStep + 0.5);
  for (int i = 0; i < frames; ++i) scene->Step(kStep);
}

std::vector<Citizen*> VillageScene::Citizens() const {
  std::vector<Citizen*> out;
  for (const auto& e : EntitiesManager::Instance()->Citizens) out.push_back(e.Get());
  return out;
}

std::vector<Warrior*> VillageScene::Warriors() const {
  std::vector<Warrior*> out;
  for (const auto& e : EntitiesManager::Instance()->Warriors) out.push_back(e.Get());
  return out;
}

GameTree& VillageScene::Tree(size_t i) const {
  return *scene->FindByPath("Tree" + std::to_string(i))->GetComponent<GameTree>();
}

Vec3 VillageScene::Home() const { return EntitiesManager::Instance()->MainHouse->SpawnPosition().Position(); }

}  // namespace hg::test
