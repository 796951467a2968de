/*
 * Builds small villages for tests out of JSON text and steps them in frames of one fixed length.
 * The free functions return templates and scene objects as strings, which the village parses and
 * hands to its content library. The library must be set, as NewContent does, before templates are
 * added or objects built. BuildScene starts from an empty scene, while BuildObjects adds to the
 * current one.
 */
#include "support/TestVillage.h"

#include <cassert>
#include <sstream>

#include "app/GameSession.h"
#include "buildings/BasicHouse.h"
#include "combat/Warrior.h"
#include "core/EntitiesManager.h"
#include "persistence/HouseData.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "units/Citizen.h"

namespace hg::test {

ComponentRegistry& GameRegistry() {
  // The initialiser of a static local runs once, so the game's types are registered a single time
  // however many tests ask.
  static ComponentRegistry& registry = []() -> ComponentRegistry& {
    RegisterGameContent(ComponentRegistry::Global());
    return ComponentRegistry::Global();
  }();
  return registry;
}

std::string Json(Vec3 v) {
  std::ostringstream s;
  s << "[" << v.x << "," << v.y << "," << v.z << "]";
  return s.str();
}

std::string SkinsJson() {
  std::string s;
  for (int i = 0; i < 5; ++i) {
    if (i) s += ",";
    s += R"({"name": "Skin)" + std::to_string(i) + R"(", "components": [{"type": "AnimDriver"}]})";
  }
  return s;
}

// An empty tag leaves the field out, comma included. The components text must hold at least one
// entry, because a comma already stands before it.
std::string UnitTemplateJson(const std::string& name, const std::string& tag, const std::string& components) {
  const std::string tagField = tag.empty() ? "" : R"(, "tag": ")" + tag + "\"";
  return R"({"name": ")" + name + R"(", "root": {"name": ")" + name + "\"" + tagField + R"(,
    "components": [{"type": "NavAgent", "radius": 0.3}, )" + components + R"(],
    "children": [)" + SkinsJson() + "]}}";
}

std::string EmptyTemplateJson(const std::string& name) {
  return R"({"name": ")" + name + R"(", "root": {"name": ")" + name + R"("}})";
}

std::string PlusOneTemplateJson(const std::string& name) {
  return R"({"name": ")" + name + R"(", "root": {"name": ")" + name + R"(",
    "components": [{"type": "PlusOneCoin", "text": "Text"}],
    "children": [{"name": "Text", "components": [{"type": "TextLabel"}]}]}})";
}

// Without a daily time the Game component is left out altogether. The extra text is joined
// straight onto the last component, so it must be empty or begin with a comma.
std::string ManagersJson(std::optional<float> dailyTime, const std::string& extra) {
  const std::string game =
      dailyTime ? R"({"type": "Game", "dailyTime": )" + std::to_string(*dailyTime) + "}, " : std::string();
  return R"({"name": "Managers", "components": [{"type": "EventManager"}, )" + game +
         R"({"type": "Player", "PlayerData": "PlayerData"}, {"type": "EntitiesManager"}, {"type": "VibrationManager"})" +
         extra + "]}";
}

std::string GroundJson() {
  return R"({"name": "Ground", "components": [{"type": "NavSurface", "size": [60, 60], "cellSize": 0.25}]})";
}

// The fields follow the child's name directly, so they too must be empty or begin with a comma.
std::string SpawningMainHouseJson(const std::string& spawnFields) {
  return R"({"name": "MainHouse", "components": [{"type": "MainHouse", "MainHouseData": "MainHouseData",
      "CitizenTemplate": "Citizen", "WarriorTemplate": "Warrior", "spawnPosition": "MainHouse/Spawn"}],
      "children": [{"name": "Spawn")" + spawnFields + "}]}";
}

TestVillage::TestVillage(float frameDt) : frameDt_(frameDt) { Log::SetConsoleLevel(LogLevel::Warning, true); }

void TestVillage::NewContent(bool seedRandom) {
  // One seed for every run, so choices made at random replay the same way.
  if (seedRandom) Random::Seed(20261222);
  content = ContentLibrary::Empty(GameRegistry());
}

bool TestVillage::AddTemplate(const std::string& json, const std::string& file) {
  auto added = content->AddTemplate(JsonValue::parse(json), file);
  EXPECT_TRUE(added.Ok()) << (added.Ok() ? "" : added.Error());
  return added.Ok();
}

bool TestVillage::AddTemplates(const std::vector<std::string>& jsons, const std::string& file) {
  for (const std::string& json : jsons) {
    if (!AddTemplate(json, file)) return false;
  }
  return true;
}

Scene& TestVillage::NewScene() {
  // The new scene is made before the old one is destroyed; pointers and references into the old
  // scene are invalid from here on.
  scene = std::make_unique<Scene>();
  // Haptics set after this point do not reach the scene until NewScene runs again.
  if (haptics) scene->SetService<Haptics>(haptics);
  return *scene;
}

bool TestVillage::BuildObjects(const std::string& objects, const std::string& file) {
  auto built = content->BuildScene(JsonValue::parse("{\"objects\": [" + objects + "]}"), file, *scene);
  EXPECT_TRUE(built.Ok()) << (built.Ok() ? "" : built.Error());
  return built.Ok();
}

bool TestVillage::BuildScene(const std::string& objects, const std::string& file) {
  NewScene();
  return BuildObjects(objects, file);
}

void TestVillage::InitHouse(const std::string& path, int level) {
  auto record = std::make_shared<HouseData>();
  // The id is the house's path in the scene, the same text that finds the object below.
  record->Id = path;
  record->Level = level;
  record->WasBuilt = true;
  BasicHouse* house = Named(path).GetComponent<BasicHouse>();
  assert(house && "a house of the test scene");
  house->InitState(record);
}

// Adding a half before the cut rounds to the nearest frame. One second divided by a float 1/60
// comes out just under 60, which the cut alone would make 59.
int TestVillage::FramesIn(double seconds) const { return static_cast<int>(seconds / frameDt_ + 0.5); }

void TestVillage::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) scene->Step(frameDt_);
}

void TestVillage::StepSeconds(double seconds) { StepFrames(FramesIn(seconds)); }

// The condition is tested before each step and once more after the last, so one that already holds
// costs no frame, and zero seconds still gives it one test.
bool TestVillage::StepUntil(const std::function<bool()>& done, double seconds) {
  const int frames = FramesIn(seconds);
  for (int i = 0; i < frames; ++i) {
    if (done()) return true;
    scene->Step(frameDt_);
  }
  return done();
}

SceneObject& TestVillage::Named(const std::string& path) const {
  SceneObject* o = scene->FindByPath(path);
  assert(o && "object of the test scene");
  return *o;
}

std::vector<Citizen*> TestVillage::Citizens() const {
  std::vector<Citizen*> out;
  // Needs a scene with an EntitiesManager, such as ManagersJson describes. The pointers are
  // borrowed and follow the order of the manager's list.
  for (const auto& e : EntitiesManager::Instance()->Citizens) out.push_back(e.Get());
  return out;
}

std::vector<Warrior*> TestVillage::Warriors() const {
  std::vector<Warrior*> out;
  for (const auto& e : EntitiesManager::Instance()->Warriors) out.push_back(e.Get());
  return out;
}

}  // namespace hg::test
