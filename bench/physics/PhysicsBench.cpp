// The physics world at village scale: a crowd of trigger volumes crossing
// each other in one physics step, a night's crowd of detectors and raiders
// of growing size (as it stands, and as raiders fall), and batches of taps (rays) and blasts
// (sphere overlaps) over a field of volumes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/TriggerVolume.h"

namespace hg {
namespace {

constexpr int kCount = 1000;

class EntryCounter : public Component {
 public:
  long long entries = 0;
  void OnTriggerEnter(Collider&) override { ++entries; }
};

struct Walker {
  SceneObject* object;
  Vec3 start;
  Vec3 velocity;
};

// 1,000 unit trigger boxes walking across a 40 × 40 square in every
// direction, so that at any time each touches a few others.
void BM_TriggerVolumesOneStep(benchmark::State& state) {
  Scene scene;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-20, 20);
  std::uniform_real_distribution<float> angle(0, 6.2831853f);
  std::vector<Walker> walkers;
  std::vector<EntryCounter*> counters;
  for (int i = 0; i < kCount; ++i) {
    SceneObject& o = scene.CreateObject("Unit");
    Vec3 p{pos(rng), 0.5f, pos(rng)};
    o.Node().SetPosition(p);
    o.AddComponent<TriggerVolume>();
    counters.push_back(&o.AddComponent<EntryCounter>());
    scene.Awaken(o);
    float a = angle(rng);
    walkers.push_back({&o, p, Vec3{std::cos(a), 0, std::sin(a)} * 3.f});
  }
  scene.Step(0.02f);
  double t = 0;
  long long steps = 0;
  for (auto _ : state) {
    t += 0.02;
    for (Walker& w : walkers) {
      // Back and forth over 8 units, so the crowd stays together.
      float s = static_cast<float>(std::sin(t * 0.4)) * 4.f;
      w.object->Node().SetPosition(w.start + w.velocity * s);
    }
    scene.Step(0.02f);
    ++steps;
  }
  long long entries = 0;
  for (EntryCounter* c : counters) entries += c->entries;
  state.counters["entries/step"] = benchmark::Counter(static_cast<double>(entries) / static_cast<double>(steps));
}
BENCHMARK(BM_TriggerVolumesOneStep)->Unit(benchmark::kMicrosecond);

// n/2 guards and n/2 raiders at the rally point (see below); the raiders
// are the odd ones.
void GatherRallyCrowd(Scene& scene, int n, std::vector<Walker>& walkers, std::vector<EntryCounter*>& counters) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> unit(0, 1);
  // The rally point's patch grows with the crowd, as a crowd takes room.
  const float patch = 6.f * std::sqrt(static_cast<float>(n) / 250.f);
  for (int i = 0; i < n; ++i) {
    bool guard = i % 2 == 0;
    SceneObject& o = scene.CreateObject(guard ? "Guard" : "Raider");
    float a = unit(rng) * 6.2831853f;
    // Raiders fill a ring as large as the patch, 4 m outside it.
    float r = patch * std::sqrt(guard ? unit(rng) : 1.f + unit(rng)) + (guard ? 0.f : 4.f);
    Vec3 p{r * std::cos(a), 0, r * std::sin(a)};
    o.Node().SetPosition(p);
    auto& c = o.AddComponent<TriggerVolume>();
    if (guard) {
      c.Shape = ColliderShape::Sphere;
      c.Radius = 5;
      c.Center = {0, 1, 0};
      c.Layer = "Guard";
      c.Mask = {"Raider"};
    } else {
      c.Shape = ColliderShape::Capsule;
      c.Radius = 0.45f;
      c.Height = 1.8f;
      c.Center = {0, 0.9f, 0};
      c.Layer = "Raider";
      c.Mask = {"Guard"};
    }
    counters.push_back(&o.AddComponent<EntryCounter>());
    scene.Awaken(o);
    float heading = unit(rng) * 6.2831853f;
    walkers.push_back({&o, p, Vec3{std::cos(heading), 0, std::sin(heading)} * (guard ? 0.5f : 1.5f)});
  }
}

// Everyone back and forth along their heading, `t` seconds in.
void WalkRallyCrowd(std::vector<Walker>& walkers, double t) {
  const float s = static_cast<float>(std::sin(t * 2));
  for (Walker& w : walkers) w.object->Node().SetPosition(w.start + w.velocity * s);
}

// n/2 guards' 5 m detectors gathered at a rally point, which look for
// raiders and not for each other, and n/2 raiders' bodies milling round
// them as densely, the inner ones within reach: one physics step (a fixed
// number of steps, so that `entries/step` is the same whatever the speed). The detectors'
// bounds all overlap one another, so the cost grows with the square of the
// crowd unless detectors that never meet are kept apart; the counter
// `cost_per_unit_us` should stay flat as n doubles.
void BM_NightCrowdOneStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene;
  std::vector<Walker> walkers;
  std::vector<EntryCounter*> counters;
  GatherRallyCrowd(scene, n, walkers, counters);
  scene.Step(0.02f);
  double t = 0;
  long long steps = 0;
  for (auto _ : state) {
    WalkRallyCrowd(walkers, t += 0.02);
    scene.Step(0.02f);
    ++steps;
  }
  long long entries = 0;
  for (EntryCounter* c : counters) entries += c->entries;
  state.counters["entries/step"] = benchmark::Counter(static_cast<double>(entries) / static_cast<double>(steps));
  state.counters["cost_per_unit_us"] =
      benchmark::Counter(static_cast<double>(steps) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NightCrowdOneStep)->Unit(benchmark::kMicrosecond)->Iterations(100)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000);

// The same crowd walking while raiders fall: at every step a hundredth of
// them (at least one) leaves the world, switched off as a fallen enemy's
// volume is, and those that left the step before come back. A leaver's pairs are found through it rather than by walks over
// every pair of the crowd, so `cost_per_unit_us` should stay flat as n
// doubles here too.
void BM_NightCrowdLosesRaiders(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Scene scene;
  std::vector<Walker> walkers;
  std::vector<EntryCounter*> counters;
  GatherRallyCrowd(scene, n, walkers, counters);
  std::vector<Collider*> raiders;
  for (size_t i = 1; i < walkers.size(); i += 2) raiders.push_back(walkers[i].object->GetComponent<Collider>());
  const size_t perStep = std::max<size_t>(1, raiders.size() / 100);
  scene.Step(0.02f);
  double t = 0;
  size_t next = 0;
  long long steps = 0;
  for (auto _ : state) {
    for (size_t k = 0; k < perStep; ++k) {
      raiders[(next + raiders.size() - perStep) % raiders.size()]->SetEnabled(true);
      raiders[next]->SetEnabled(false);
      next = (next + 1) % raiders.size();
    }
    WalkRallyCrowd(walkers, t += 0.02);
    scene.Step(0.02f);
    ++steps;
  }
  state.counters["cost_per_unit_us"] =
      benchmark::Counter(static_cast<double>(steps) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NightCrowdLosesRaiders)->Unit(benchmark::kMicrosecond)->Iterations(100)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000);

// A village-sized field: 1,000 static boxes and spheres over 100 × 100.
void BuildField(Scene& scene) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> pos(-50, 50);
  std::uniform_real_distribution<float> size(0.3f, 2.f);
  for (int i = 0; i < kCount; ++i) {
    SceneObject& o = scene.CreateObject("Thing");
    o.Node().SetPosition({pos(rng), 1, pos(rng)});
    auto& c = o.AddComponent<Collider>();
    c.IsStatic = true;
    c.IsTrigger = (i % 4) == 0;
    if (i % 2) {
      c.Shape = ColliderShape::Sphere;
      c.Radius = size(rng);
    } else {
      float s = size(rng);
      c.HalfExtents = {s, s, s};
    }
    scene.Awaken(o);
  }
  scene.Step(0.02f);
}

void BM_Raycasts1000(benchmark::State& state) {
  Scene scene;
  BuildField(scene);
  PhysicsSystem& world = PhysicsSystem::Of(scene);
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-50, 50);
  // Taps: rays from a camera above the village towards points on the ground.
  const Vec3 camera{0, 40, -40};
  std::vector<Vec3> directions;
  for (int i = 0; i < kCount; ++i) directions.push_back(Vec3{pos(rng), 0, pos(rng)} - camera);
  long long hits = 0;
  for (auto _ : state) {
    for (const Vec3& d : directions) {
      auto hit = world.Raycast(camera, d);
      hits += hit.has_value();
      benchmark::DoNotOptimize(hit);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations() * kCount);
}
BENCHMARK(BM_Raycasts1000)->Unit(benchmark::kMicrosecond);

void BM_OverlapSpheres1000(benchmark::State& state) {
  Scene scene;
  BuildField(scene);
  PhysicsSystem& world = PhysicsSystem::Of(scene);
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> pos(-50, 50);
  std::uniform_real_distribution<float> radius(0.5f, 2.f);
  struct Blast {
    Vec3 center;
    float radius;
  };
  std::vector<Blast> blasts;
  for (int i = 0; i < kCount; ++i) blasts.push_back({{pos(rng), 1, pos(rng)}, radius(rng)});
  long long found = 0;
  for (auto _ : state) {
    for (const Blast& b : blasts) {
      auto inside = world.OverlapSphere(b.center, b.radius);
      found += static_cast<long long>(inside.size());
      benchmark::DoNotOptimize(inside);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCount);
  state.counters["found/query"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kCount);
}
BENCHMARK(BM_OverlapSpheres1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hg
