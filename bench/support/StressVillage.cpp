/*
 * Builds a village of a chosen size by rewriting the shipped scene's JSON, then runs it in a game
 * session one fixed frame at a time. Start writes the rewritten scene to a temporary file, opens a
 * session on it, runs the opening frames and only then adds the units. StartShipped opens the
 * shipped scene directly, with no overrides and no added units. The session and the temporary file
 * belong to the StressVillage object, whose destructor releases both.
 */
#include "StressVillage.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "combat/Enemy.h"
#include "combat/EnemyData.h"
#include "core/Game.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Log.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Random.h"

namespace hg::bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTreeSpacing = 3.0f;
constexpr float kVillageHalf = 30.0f;  // trees keep out of the village square

OrderedJsonValue ReadJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return OrderedJsonValue::parse(ss.str());
}

// The pointer refers into the given array, so it holds only while that array is left unresized.
// The first match wins, and nullptr means no object has the name.
OrderedJsonValue* Named(OrderedJsonValue& objects, const std::string& name) {
  for (auto& o : objects) {
    if (o.value("name", "") == name) return &o;
  }
  return nullptr;
}

float GroundSide(const StressSpec& spec) {
  // A given size is taken as it is, even if it is too small for the trees; SceneText then lays
  // fewer.
  if (spec.groundSize > 0) return spec.groundSize;
  // Room for the trees' grid cells around the square, a tenth spare.
  float needed = std::sqrt(static_cast<float>(spec.trees) * kTreeSpacing * kTreeSpacing * 1.1f +
                           4 * kVillageHalf * kVillageHalf);
  // Rounds up to an even number of metres, with one spacing of margin per side. 2000 trees need
  // about 153 m, which becomes 160; 102 trees need about 68 m, so the 80 m minimum applies.
  return std::max(80.0f, std::ceil(needed / 2 + kTreeSpacing) * 2);
}

}  // namespace

std::string StressVillage::AssetsDir() { return HG_BENCH_ASSETS_DIR; }

// Needs the objects Ground, Forest and Towers in the scene, the last two with at least one child
// to serve as the model for the copies.
std::string StressVillage::SceneText(const StressSpec& spec) {
  OrderedJsonValue scene = ReadJson(AssetsDir() + "/scenes/village.json");
  OrderedJsonValue& objects = scene["objects"];
  const float side = GroundSide(spec);
  const float half = side / 2;

  OrderedJsonValue& ground = *Named(objects, "Ground");
  for (auto& c : ground["components"]) {
    if (c["type"] == "NavSurface") c["size"] = {side, side};
    if (c["type"] == "Collider") c["halfExtents"] = {half, 0.5, half};
  }
  ground["scale"] = {side / 80.0f, 1, side / 80.0f};

  OrderedJsonValue& forest = *Named(objects, "Forest");
  OrderedJsonValue treeModel = forest["children"][0];
  OrderedJsonValue trees = OrderedJsonValue::array();
  // Rings of grid cells around the square, nearest first, so a small forest
  // stays close to the village.
  const int cells = static_cast<int>(half / kTreeSpacing) - 1;
  // Rings run from 10 to the last one that fits. On an 80 m ground that is 12, which gives 264
  // cells; the loop ends there even if more trees were asked for.
  for (int ring = static_cast<int>(kVillageHalf / kTreeSpacing); ring <= cells && static_cast<int>(trees.size()) < spec.trees;
       ++ring) {
    for (int i = -ring; i <= ring && static_cast<int>(trees.size()) < spec.trees; ++i) {
      for (int j = -ring; j <= ring && static_cast<int>(trees.size()) < spec.trees; ++j) {
        // Keeps only the border of the square, as the inner cells belong to earlier rings. Ring 10
        // yields 80 cells.
        if (std::max(std::abs(i), std::abs(j)) != ring) continue;
        OrderedJsonValue t = treeModel;
        std::string name = "Tree." + std::to_string(trees.size() + 1);
        t["name"] = name;
        t["position"] = {i * kTreeSpacing, 0, j * kTreeSpacing};
        OrderedJsonValue components = OrderedJsonValue::array();
        for (auto& c : t["components"]) {
          // The reference goes by object name, so each renamed copy must point at its own child.
          if (c["type"] == "GameTree") c["visual"] = name + "/Visual";
          if (c["type"] != "NavObstacle" || spec.treeObstacles) components.push_back(c);
        }
        t["components"] = std::move(components);
        trees.push_back(std::move(t));
      }
    }
  }
  forest["children"] = std::move(trees);

  OrderedJsonValue& towers = *Named(objects, "Towers");
  OrderedJsonValue towerModel = towers["children"][0];
  OrderedJsonValue ring = OrderedJsonValue::array();
  for (int k = 0; k < spec.towers; ++k) {
    // Around the rally point, in two rings when there are many.
    const float radius = k < 12 ? 16.0f : 22.0f;
    // With 20 towers, 12 stand 30 degrees apart at 16 m and 8 stand 45 degrees apart at 22 m.
    const int perRing = k < 12 ? std::min(spec.towers, 12) : spec.towers - 12;
    const float angle = 6.2831853f * static_cast<float>(k < 12 ? k : k - 12) / static_cast<float>(perRing);
    OrderedJsonValue t = towerModel;
    std::string name = "Tower." + std::to_string(k + 1);
    t["name"] = name;
    t["position"] = {radius * std::cos(angle), 0, 10 + radius * std::sin(angle)};
    for (auto& c : t["components"]) {
      if (c["type"] == "Tower") {
        c["head"] = name + "/Head";
        c["firePosition"] = name + "/Head/Muzzle";
      }
    }
    ring.push_back(std::move(t));
  }
  towers["children"] = std::move(ring);
  return scene.dump();
}

std::string StressVillage::WriteScene(const StressSpec& spec) {
  std::string path = (std::filesystem::temp_directory_path() /
                      ("hearthguard-stress-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()) + ".json"))
                         .string();
  // The temporary stream closes at the end of this statement, so the file is complete before a
  // session reads it.
  std::ofstream(path) << SceneText(spec);
  return path;
}

bool StressVillage::Open(const std::string& scenePath, std::vector<std::string> overrides, unsigned seed) {
  Log::SetConsoleLevel(LogLevel::Warning, true);
  SessionConfig config;
  config.assetsDir = AssetsDir();
  config.scenePath = scenePath;
  config.inMemoryStore = true;
  config.seed = seed;
  config.overrides = std::move(overrides);
  auto session = GameSession::Start(config);
  if (!session) {
    std::fprintf(stderr, "stress village: %s\n", session.Error().c_str());
    return false;
  }
  session_ = std::move(session).Value();
  return true;
}

std::unique_ptr<StressVillage> StressVillage::StartShipped(unsigned seed) {
  std::unique_ptr<StressVillage> v(new StressVillage());
  if (!v->Open(AssetsDir() + "/scenes/village.json", {}, seed)) return nullptr;
  return v;
}

std::unique_ptr<StressVillage> StressVillage::Start(const StressSpec& spec) {
  std::unique_ptr<StressVillage> v(new StressVillage());
  // Stored before opening, so the destructor removes the file even when the session fails to
  // start.
  v->scenePath_ = WriteScene(spec);
  // A day or night long enough for any measurement; the first phase is cut
  // short below when the night is wanted.
  if (!v->Open(v->scenePath_, {spec.night ? "Game.dailyTime=0.5" : "Game.dailyTime=1000000"}, spec.seed)) return nullptr;
  v->Frame();
  if (spec.night) {
    (void)v->session_->Content().ApplyOverride("Game.dailyTime=1000000", v->GetScene());
    Game* game = v->GetScene().FindFirst<Game>();
    while (game && game->DayIsNow()) v->Frame();
  }
  // Units come last, so they take no part in the frames spent waiting for night.
  v->AddUnits(spec);
  return v;
}

StressVillage::~StressVillage() {
  // The session ends before its scene file is removed. The path is empty for the shipped village,
  // so the shipped scene is never deleted.
  session_.reset();
  std::error_code ec;
  if (!scenePath_.empty()) std::filesystem::remove(scenePath_, ec);
}

void StressVillage::Frame() { session_->Step(kFrame); }

void StressVillage::AddUnits(const StressSpec& spec) {
  Scene& scene = GetScene();
  ContentLibrary& content = session_->Content();
  // Seeding here makes positions repeat for an equal spec. All groups draw from one sequence, so
  // changing the citizen count also moves the warriors and enemies.
  Random::Seed(spec.seed);
  auto place = [&](const char* templateName, int count, Vec3 around, float spread) {
    auto tmpl = content.FindTemplate(templateName);
    if (!tmpl) return;
    for (int i = 0; i < count; ++i) {
      Vec3 at = around + Vec3{Random::Range(-spread, spread), 0, Random::Range(-spread, spread)};
      tmpl->Instantiate(scene, at, Quat::Identity());
    }
  };
  place("Citizen", spec.citizens, {0, 0, 0}, 20);
  place("Warrior", spec.warriors, {0, 0, 10}, 8);
  place("Enemy", spec.enemies, {-3, 0, 28}, 8);
  auto data = content.FindTuning("EnemyData1");
  for (Enemy* e : scene.FindAll<Enemy>()) {
    // The enemies share one record. If it is absent or of another type, the cast gives null and
    // they keep the data they have.
    if (auto record = std::dynamic_pointer_cast<EnemyData>(data)) e->SetData(record);
  }
}

}  // namespace hg::bench
