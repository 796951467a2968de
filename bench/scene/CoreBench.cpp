// Costs of the engine runtime's hot paths: raising a busy callback list,
// resuming many waiting Routines and one frame of a crowded scene.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/scene/CallbackList.h"
#include "platform/scene/Log.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Scene.h"

namespace hg {
namespace {

class Counter : public Component {
 public:
  void Hit() { ++hits; }
  void Update() override { ++hits; }
  static Routine EveryFrame(long long* resumes) {
    for (;;) {
      ++*resumes;
      co_await NextFrame();
    }
  }
  long long hits = 0;
};

void BM_CallbackListRaise1000(benchmark::State& state) {
  Scene scene;
  CallbackList<> list;
  std::vector<Counter*> counters;
  for (int i = 0; i < 1000; ++i) {
    SceneObject& o = scene.CreateObject("Listener");
    counters.push_back(&o.AddComponent<Counter>());
    scene.Awaken(o);
    list.Subscribe(counters.back(), &Counter::Hit);
  }
  for (auto _ : state) list.Raise();
  benchmark::DoNotOptimize(counters.front()->hits);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_CallbackListRaise1000);

void BM_ResumeWaitingRoutines10000(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning, true);
  Scene scene;
  long long resumes = 0;
  // 100 owners with 100 Routines each, all waiting for the next frame.
  for (int i = 0; i < 100; ++i) {
    SceneObject& o = scene.CreateObject("Owner");
    Counter& c = o.AddComponent<Counter>();
    scene.Awaken(o);
    for (int j = 0; j < 100; ++j) c.StartRoutine(Counter::EveryFrame(&resumes));
  }
  long long frame = 0;
  for (auto _ : state) {
    ++frame;
    scene.Routines().ResumeAll(frame / 60.0, frame);
  }
  benchmark::DoNotOptimize(resumes);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ResumeWaitingRoutines10000);

void BM_SceneFrame10000Updates(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 10000; ++i) {
    SceneObject& o = scene.CreateObject("Unit");
    o.AddComponent<Counter>();
    scene.Awaken(o);
  }
  scene.Step(1 / 60.f);  // the Start steps
  for (auto _ : state) scene.Step(1 / 60.f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SceneFrame10000Updates);

// Components without frame or physics steps (markers, data holders) cost a
// frame nothing; the figure is the frame of an otherwise empty scene.
struct Idle : Component {};
void BM_SceneFrame10000IdleComponents(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 10000; ++i) {
    SceneObject& o = scene.CreateObject("Marker");
    o.AddComponent<Idle>();
    scene.Awaken(o);
  }
  scene.Step(1 / 60.f);  // the Start steps, and the scene learns Idle has no step
  for (auto _ : state) scene.Step(1 / 60.f);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_SceneFrame10000IdleComponents);

// A search by type in a scene of 10,000 objects, the one searched for last.
struct Manager : Component {};
void BM_FindFirstLastOf10000(benchmark::State& state) {
  Scene scene;
  for (int i = 0; i < 10000; ++i) scene.CreateObject("Unit").AddComponent<Idle>();
  scene.CreateObject("Manager").AddComponent<Manager>();
  for (auto _ : state) benchmark::DoNotOptimize(scene.FindFirst<Manager>());
}
BENCHMARK(BM_FindFirstLastOf10000);

}  // namespace
}  // namespace hg
