// A headless village of 200 citizens and 2,000 trees: the cost of one frame
// (component steps, Routines, navigation of every walking citizen) and of one
// citizen's tree search, next to the sort-everything search it replaces.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "buildings/BasicHouse.h"
#include "buildings/MainHouseData.h"
#include "core/EntitiesManager.h"
#include "core/Player.h"
#include "core/PlayerData.h"
#include "persistence/HouseData.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/JsonValue.h"
#include "platform/scene/Log.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "units/Citizen.h"
#include "units/CitizenData.h"
#include "units/GameTree.h"
#include "units/TreeData.h"

namespace hg {
namespace {

// Builds a whole village from JSON text and tuning objects made in code, then times either full
// scene steps or single tree searches in it. Each benchmark constructs its own Village, whose
// constructor does the set-up and the warm-up steps before the timed loop begins. The benchmarks
// reach the wood count and the lists of trees and citizens through the Player and EntitiesManager
// instances, so the Village has to exist first. The sorted search is checked against the citizens'
// own search before it is timed.
constexpr int kCitizens = 200;
constexpr int kTreesPerSide = 45;  // 45 x 45 = 2025 trees, the first 2,000 kept
constexpr int kTrees = 2000;
constexpr float kFrame = 1.0f / 60.0f;

// Names tie this text together: "CitizenData" is the tuning added in Village(), and the five skins
// are the children listed below. Renaming one side means renaming the other.
constexpr const char* kCitizen = R"({"name": "Citizen", "root": {"name": "Citizen",
  "components": [{"type": "NavAgent", "radius": 0.3}, {"type": "Citizen", "CitizenData": "CitizenData",
                  "skins": ["Skin0", "Skin1", "Skin2", "Skin3", "Skin4"]}],
  "children": [{"name": "Skin0", "components": [{"type": "AnimDriver"}]},
               {"name": "Skin1", "components": [{"type": "AnimDriver"}]},
               {"name": "Skin2", "components": [{"type": "AnimDriver"}]},
               {"name": "Skin3", "components": [{"type": "AnimDriver"}]},
               {"name": "Skin4", "components": [{"type": "AnimDriver"}]}]}})";

// Hands back the pointer it was given, so an object can be made, named and added in one
// expression. The JSON refers to tuning by this name.
template <class T>
std::shared_ptr<T> Named(std::shared_ptr<T> r, const char* name) {
  r->Name = name;
  return r;
}

/// The village, stepped past its start-up so every citizen is on a trip.
struct Village {
  // Declared before the scene, so it is destroyed after it.
  std::shared_ptr<ContentLibrary> content;
  std::unique_ptr<Scene> scene;
  // Plain pointers to components inside the scene, valid only as long as they live there.
  std::vector<Citizen*> citizens;

  Village() {
    Log::SetConsoleLevel(LogLevel::Warning, true);
    // A function-local static, so the game's types are registered once per process however many
    // Villages are built.
    static ComponentRegistry& registry = []() -> ComponentRegistry& {
      RegisterGameContent(ComponentRegistry::Global());
      return ComponentRegistry::Global();
    }();
    // Seeded before the first draw, so the citizens' starting positions repeat in every Village
    // and the two search benchmarks begin from the same crowd.
    Random::Seed(42);
    content = ContentLibrary::Empty(registry);
    content->AddTuning(Named(std::make_shared<PlayerData>(), "PlayerData"));
    content->AddTuning(Named(std::make_shared<CitizenData>(), "CitizenData"));
    content->AddTuning(Named(std::make_shared<TreeData>(), "TreeData"));
    auto house = Named(std::make_shared<MainHouseData>(), "MainHouseData");
    house->Id = "MainHouse";
    content->AddTuning(house);
    (void)content->AddTemplate(JsonValue::parse(kCitizen), "bench");

    // The day lasts 1,000,000 s, or 60 million steps of 1/60 s, so dusk stays out of the run.
    std::string objects = R"(
      {"name": "Managers", "components": [{"type": "EventManager"}, {"type": "Game", "dailyTime": 1000000},
        {"type": "Player", "PlayerData": "PlayerData"}, {"type": "EntitiesManager"}, {"type": "VibrationManager"}]},
      {"name": "Ground", "components": [{"type": "NavSurface", "size": [200, 200], "cellSize": 0.5}]},
      {"name": "MainHouse", "components": [{"type": "MainHouse", "MainHouseData": "MainHouseData",
        "spawnPosition": "MainHouse/Spawn"}], "children": [{"name": "Spawn"}]})";
    int placed = 0;
    // Both loops test the count, so planting stops partway through the last row: 44 full rows make
    // 1,980 trees and the 45th adds 20. Tree 46 has i = 1 and j = 1 and stands at (-84, -84).
    for (int i = 0; i < kTreesPerSide && placed < kTrees; ++i) {
      for (int j = 0; j < kTreesPerSide && placed < kTrees; ++j, ++placed) {
        const float x = -88.f + 4.f * static_cast<float>(i);
        const float z = -88.f + 4.f * static_cast<float>(j);
        // The name has to be unique because the tree's visual is given as a path from it, such as
        // "Tree46/Visual".
        const std::string name = "Tree" + std::to_string(placed);
        objects += R"(, {"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0, " +
                   std::to_string(z) + R"(], "components": [{"type": "GameTree", "TreeData": "TreeData", "visual": ")" +
                   name + R"(/Visual"}], "children": [{"name": "Visual"}]})";
      }
    }
    scene = std::make_unique<Scene>();
    (void)content->BuildScene(JsonValue::parse("{\"objects\": [" + objects + "]}"), "bench", *scene);
    // The main house is given a record marking it as built before the first citizen is created and
    // before the scene steps.
    auto record = std::make_shared<HouseData>();
    record->Id = "MainHouse";
    record->WasBuilt = true;
    scene->FindByPath("MainHouse")->GetComponent<BasicHouse>()->InitState(record);

    const auto tmpl = content->FindTemplate("Citizen");
    for (int i = 0; i < kCitizens; ++i) {
      const Vec3 at{Random::Range(-30, 30), 0, Random::Range(-30, 30)};
      citizens.push_back(tmpl->Instantiate(*scene, at, Quat::Identity()).GetComponent<Citizen>());
    }
    // Past the bake and the first trips: cutting, walking and delivering mixed.
    for (int i = 0; i < 600; ++i) scene->Step(kFrame);
  }
};

void BM_VillageFrame(benchmark::State& state) {
  Village village;
  // Read after the warm-up, so only wood gained in the timed frames counts: 30 wood over 600
  // frames gives 0.05.
  const int woodBefore = Player::Instance()->Wood;
  for (auto _ : state) village.scene->Step(kFrame);
  // A snapshot after the last frame, not an average over the run.
  const auto walking = std::count_if(village.citizens.begin(), village.citizens.end(),
                                     [](const Citizen* c) { return c->Walking(); });
  state.counters["walking"] = static_cast<double>(walking);
  state.counters["woodPerFrame"] =
      static_cast<double>(Player::Instance()->Wood - woodBefore) / static_cast<double>(state.iterations());
  // Taken from the manager's lists rather than the constants, so a village built short shows in
  // the report.
  state.counters["citizens"] = static_cast<double>(EntitiesManager::Instance()->Citizens.size());
  state.counters["trees"] = static_cast<double>(EntitiesManager::Instance()->Trees.size());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VillageFrame)->Unit(benchmark::kMicrosecond);

// The scene is not stepped while timing, so every search sees the same trees and positions.
void BM_TreeSearch(benchmark::State& state) {
  Village village;
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(village.citizens[i]->FindNearestTree());
    // Goes round the citizens, 199 being followed by 0, so the figure averages near and far
    // searches.
    i = (i + 1) % village.citizens.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TreeSearch)->Unit(benchmark::kMicrosecond);

// The search as first described: a stable sort of every tree by distance,
// then the first available one. Same choice, for comparison only.
void BM_TreeSearchSorted(benchmark::State& state) {
  Village village;
  const auto& trees = EntitiesManager::Instance()->Trees;
  // Kept outside the lambda so its storage is reused; the check below has already grown it before
  // timing starts.
  std::vector<std::pair<float, GameTree*>> order;
  auto sortedSearch = [&](const Citizen& c) -> GameTree* {
    const Vec3 me = c.Node().Position();
    order.clear();
    for (const auto& t : trees) order.emplace_back(Vec3::Distance(t->Node().Position(), me), t.Get());
    // Compares distances alone, and stability leaves equal ones in list order: 5, 3, 3 becomes the
    // second tree, the third, then the first.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, t] : order) {
      if (t->IsAvailable) return t;
    }
    // Reached when there are no trees or none is available.
    return nullptr;
  };
  // Both searches must pick the same tree for every citizen, or comparing their times would mean
  // nothing. One mismatch skips the benchmark.
  for (const Citizen* c : village.citizens) {
    if (sortedSearch(*c) != c->FindNearestTree()) {
      state.SkipWithError("the two searches disagree");
      return;
    }
  }
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sortedSearch(*village.citizens[i]));
    i = (i + 1) % village.citizens.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TreeSearchSorted)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hg
