// Navigation at village scale: baking a 100 x 100 village with 30 houses,
// and one frame of the crowd with 50, 200 and 1,000 agents walking across it
// to random spots (each picks a new one when it arrives).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavObstacle.h"
#include "platform/nav/NavSurface.h"
#include "platform/nav/NavSystem.h"

namespace hg {
namespace {

// Lays out a repeatable set of random houses and uses it in two ways: as direct input to a mesh
// bake, and as obstacles in a live scene full of walking agents. Houses() restarts its generator
// on each call, so both benchmarks get the same village. The crowd is stepped for a while before
// timing, which keeps the bake and the first paths out of its figures.
constexpr float kVillage = 100;
constexpr int kHouses = 30;

// A box standing on the ground: size is its full extent, center lies half its height up, and yaw
// is in degrees.
struct House {
  Vec3 center;
  Vec3 size;
  float yaw;
};

std::vector<House> Houses() {
  std::mt19937 rng(11);
  // At most 42 from the middle; a house's half diagonal is under 5.7, so it stays within the
  // ground's edge at 50.
  std::uniform_real_distribution<float> spot(-kVillage * 0.42f, kVillage * 0.42f);
  std::uniform_real_distribution<float> side(3, 8);
  std::uniform_real_distribution<float> height(3, 6);
  std::uniform_real_distribution<float> yaw(0, 90);
  std::vector<House> houses;
  for (int i = 0; i < kHouses; ++i) {
    // Drawn first because it is used twice: a height of 4 puts the centre at 2 and the base at 0.
    // The order of draws fixes the layout, so changing it changes the figures.
    float h = height(rng);
    houses.push_back({{spot(rng), h * 0.5f, spot(rng)}, {side(rng), h, side(rng)}, yaw(rng)});
  }
  return houses;
}

void BM_BakeVillage(benchmark::State& state) {
  NavBuildInput in;
  in.AddGroundRectangle({0, 0, 0}, {kVillage, kVillage});
  for (const House& h : Houses()) in.AddObstacle(h.center, h.size, Quat::Euler(0, h.yaw, 0));
  // Benchmark arguments are whole numbers, so the cell size comes in hundredths: 25 means 0.25.
  in.Settings.CellSize = static_cast<float>(state.range(0)) / 100.f;
  int polys = 0;
  for (auto _ : state) {
    Result<NavMesh> mesh = NavMesh::Bake(in);
    if (!mesh.Ok()) {
      state.SkipWithError(mesh.Error().c_str());
      return;
    }
    polys = mesh.Value().PolygonCount();
    benchmark::DoNotOptimize(polys);
  }
  state.counters["polygons"] = polys;
  // to_string gives "0.250000", cut to "0.25".
  state.SetLabel("cell size " + std::to_string(in.Settings.CellSize).substr(0, 4) + " m");
}
BENCHMARK(BM_BakeVillage)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_CrowdFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Scene scene;
  SceneObject& ground = scene.CreateObject("Ground");
  ground.AddComponent<NavSurface>().SetSize({kVillage, kVillage});
  scene.Awaken(ground);
  for (const House& h : Houses()) {
    SceneObject& o = scene.CreateObject("House");
    o.Node().SetPosition(h.center);
    o.Node().SetRotation(Quat::Euler(0, h.yaw, 0));
    o.AddComponent<NavObstacle>().SetSize(h.size);
    scene.Awaken(o);
  }
  std::mt19937 rng(5);
  // Stays 2 short of the ground's edge, but spots are not checked against the houses.
  std::uniform_real_distribution<float> spot(-kVillage * 0.48f, kVillage * 0.48f);
  auto somewhere = [&] { return Vec3{spot(rng), 0, spot(rng)}; };
  std::vector<NavAgent*> agents;
  for (int i = 0; i < count; ++i) {
    SceneObject& o = scene.CreateObject("Villager");
    o.Node().SetPosition(somewhere());
    NavAgent& a = o.AddComponent<NavAgent>();
    a.SetSpeed(3);
    a.SetAngularSpeed(240);
    // Awakened once its position and speeds are set, and only then given a destination.
    scene.Awaken(o);
    a.SetDestination(somewhere());
    agents.push_back(&a);
  }
  const float frame = 1.f / 60.f;
  auto step = [&] {
    scene.Step(frame);
    for (NavAgent* a : agents) {
      // An agent still waiting for its path has none yet, so without the pending test it would be
      // sent elsewhere before it could set off.
      if (!a->HasPath() && !a->PathPending()) a->SetDestination(somewhere());
    }
  };
  // Bake, plan the first paths and get everyone going.
  for (int i = 0; i < 120; ++i) step();
  // Checked after the warm-up, since the bake happens during those steps.
  if (!NavSystem::Of(scene).IsBaked()) {
    state.SkipWithError(NavSystem::Of(scene).BakeError().c_str());
    return;
  }
  // One iteration is a frame of the whole crowd, new destinations included.
  for (auto _ : state) step();
  state.counters["agents"] = count;
}
BENCHMARK(BM_CrowdFrame)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hg
