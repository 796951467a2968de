// The physics world at village scale: a crowd of trigger volumes crossing
// each other in one physics step, and batches of taps (rays) and blasts
// (sphere overlaps) over a field of volumes.
#include <benchmark/benchmark.h>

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
