// The village at every scale: the shipped village over ten days, a frame of a
// crowded day and of a crowded night (and how the night's cost grows with the
// crowd), the frame after a building appears, and the start with a large
// forest. Each prints its figure as counters (median and p99 frame times in
// milliseconds, the multiple of real time).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "StressVillage.h"
#include "combat/Enemy.h"
#include "combat/Warrior.h"
#include "core/EntitiesManager.h"
#include "core/Game.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSystem.h"
#include "units/Citizen.h"

namespace hg::bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5)];
}

// Times every frame of the benchmark loop; reports median and p99 in ms.
void TimeFrames(benchmark::State& state, StressVillage& village) {
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = Clock::now();
    village.Frame();
    double s = Seconds(t0);
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
}

int Alive(const auto& list) {
  int n = 0;
  for (const auto& e : list) n += e.Get() && e->Object().ActiveInHierarchy() ? 1 : 0;
  return n;
}

void BM_ShippedVillageTenDays(benchmark::State& state) {
  for (auto _ : state) {
    auto village = StressVillage::StartShipped();
    if (!village) return state.SkipWithError("the village did not start");
    Game* game = village->GetScene().FindFirst<Game>();
    auto t0 = Clock::now();
    int frames = 0;
    while (game->CurrentDay < 11) {
      village->Frame();
      ++frames;
    }
    double s = Seconds(t0);
    state.SetIterationTime(s);
    state.counters["game_s"] = frames / 60.0;
    state.counters["x_real_time"] = frames / 60.0 / s;
  }
}
BENCHMARK(BM_ShippedVillageTenDays)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// 1,000 citizens by day among 2,000 trees and 20 towers. The trees are not
// navigation obstacles in the first row, so its figures compare with those of
// code that baked the walkable surface as one tile (minutes for 2,000
// obstacles); the second has them as the shipped trees are; the third is the
// second with the crowd's update on one thread (as on a machine with one core).
void DayFrame(benchmark::State& state, bool treeObstacles, int crowdThreads = 0) {
  auto village = StressVillage::Start({.citizens = 1000, .trees = 2000, .treeObstacles = treeObstacles, .towers = 20});
  if (!village) return state.SkipWithError("the village did not start");
  if (crowdThreads > 0) NavSystem::Of(village->GetScene()).SetThreads(crowdThreads, 1);
  for (int i = 0; i < 600; ++i) village->Frame();  // every citizen on a trip
  TimeFrames(state, *village);
  state.counters["citizens"] = Alive(EntitiesManager::Instance()->Citizens);
  state.counters["crowd_threads"] = NavSystem::Of(village->GetScene()).Threads();
}
void BM_DayFrame(benchmark::State& state) { DayFrame(state, false); }
void BM_DayFrameTreesAsObstacles(benchmark::State& state) { DayFrame(state, true); }
void BM_DayFrameTreesAsObstaclesOneThread(benchmark::State& state) { DayFrame(state, true, 1); }
BENCHMARK(BM_DayFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayFrameTreesAsObstacles)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DayFrameTreesAsObstaclesOneThread)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// n units by night, half warriors, half enemies, met at the rally point.
void BM_NightFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  auto village = StressVillage::Start({.warriors = n / 2, .enemies = n / 2, .towers = 20, .night = true});
  if (!village) return state.SkipWithError("the village did not start");
  for (int i = 0; i < 180; ++i) village->Frame();  // the crowds have met
  TimeFrames(state, *village);
  state.counters["warriors"] = Alive(EntitiesManager::Instance()->Warriors);
  state.counters["enemies"] = Alive(EntitiesManager::Instance()->Enemies);
}
BENCHMARK(BM_NightFrame)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000);

// The frame after a building-sized obstacle appears, against a quiet frame.
void BM_FrameAfterAHouseAppears(benchmark::State& state) {
  auto village = StressVillage::StartShipped();
  if (!village) return state.SkipWithError("the village did not start");
  for (int i = 0; i < 60; ++i) village->Frame();
  Scene& scene = village->GetScene();
  std::vector<double> ms;
  int k = 0;
  for (auto _ : state) {
    SceneObject& house = scene.CreateObject("House");
    house.Node().SetPosition({-20.f + 4.f * static_cast<float>(k % 11), 0, -30.f + 4.f * static_cast<float>((k / 11) % 3)});
    house.AddComponent<NavObstacle>().SetSize({3, 4, 3});
    scene.Awaken(house);
    ++k;
    auto t0 = Clock::now();
    village->Frame();
    double s = Seconds(t0);
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
    scene.Destroy(house);
    village->Frame();
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["max_ms"] = Percentile(ms, 1.0);
}
BENCHMARK(BM_FrameAfterAHouseAppears)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_QuietFrame(benchmark::State& state) {
  auto village = StressVillage::StartShipped();
  if (!village) return state.SkipWithError("the village did not start");
  for (int i = 0; i < 60; ++i) village->Frame();
  TimeFrames(state, *village);
}
BENCHMARK(BM_QuietFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// From nothing to a playable village whose trees are navigation obstacles,
// on a 160 m ground.
void BM_StartWithTrees(benchmark::State& state) {
  for (auto _ : state) {
    auto t0 = Clock::now();
    auto village = StressVillage::Start({.trees = static_cast<int>(state.range(0)), .towers = 2, .groundSize = 160});
    double s = Seconds(t0);
    if (!village) return state.SkipWithError("the village did not start");
    state.SetIterationTime(s);
    state.counters["trees"] = static_cast<double>(EntitiesManager::Instance()->Trees.size());
  }
}
BENCHMARK(BM_StartWithTrees)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->Arg(500)->Arg(1000)->Arg(2000);

}  // namespace
}  // namespace hg::bench
