// Frame time of the shipped village in a 1280 x 720 window (and a 720 x 1280 one), by day with the
// citizens at work and by night with warriors and enemies out: one frame is
// the game step plus drawing the scene and its interface and showing it.
// Reports the median and the 99th percentile over 300 frames. Also the time
// from start (loading content and scene, opening the window) to the first
// frame shown. Run under `xvfb-run -a -s "-screen 0 1280x720x24"` for the
// software OpenGL figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/Game.h"
#include "platform/scene/Log.h"
#include "platform/render/GameWindow.h"
#include "platform/render/SceneRenderer.h"
#include "platform/store/PrefStore.h"

namespace hg {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFrames = 300;

// A village past its tutorial, so the camera rests on the village.
std::shared_ptr<PrefStore> PlayedStore() {
  auto store = PrefStore::OpenInMemory();
  if (!store) return nullptr;
  auto s = std::make_shared<PrefStore>(std::move(store).Value());
  (void)s->SetString("PlayerData",
                     R"({"HouseDatas":[{"Id":"MainHouse","Level":1,"WasBuilt":true}],"Money":10,"Wood":10,)"
                     R"("CurrentDay":2,"FirstStart":false})");
  return s;
}

std::unique_ptr<GameSession> StartVillage(const std::vector<std::string>& overrides) {
  SessionConfig c;
  c.assetsDir = HG_BENCH_ASSETS_DIR;
  c.scenePath = std::string(HG_BENCH_ASSETS_DIR) + "/scenes/village.json";
  c.store = PlayedStore();
  c.overrides = overrides;
  auto s = GameSession::Start(c);
  return s ? std::move(s).Value() : nullptr;
}

std::unique_ptr<GameWindow> OpenWindow(int width = 1280, int height = 720) {
  GameWindow::Options o;
  o.window.width = width;
  o.window.height = height;
  o.window.vsync = false;
  o.modelsFolder = std::string(HG_BENCH_ASSETS_DIR) + "/models";
  auto w = GameWindow::Open(o);
  return w ? std::move(w).Value() : nullptr;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

// `warmup` seconds of play first (drawn too, so models are loaded), then the
// measured frames.
void FrameTime(benchmark::State& state, std::vector<std::string> overrides, double warmup, bool night,
               Vec2 size = {1280, 720}) {
  Log::SetConsoleLevel(LogLevel::Warning, true);
  auto session = StartVillage(overrides);
  if (!session) {
    state.SkipWithError("cannot start the village");
    return;
  }
  auto window = OpenWindow(static_cast<int>(size.x), static_cast<int>(size.y));
  if (!window) {
    state.SkipWithError("no window: run under xvfb-run or on a desktop");
    return;
  }
  if (window->DrawableSize() != size) {
    state.SkipWithError("the display cannot hold the window: run under xvfb-run -s \"-screen 0 2400x2400x24\"");
    return;
  }
  Scene& scene = session->GetScene();
  auto frame = [&] {
    window->PollEvents(scene);
    window->PrepareFrame(scene);
    session->Step(kFrame);
    window->Draw(scene, {});
    window->Present();
  };
  for (int i = 0; i < static_cast<int>(warmup / kFrame); ++i) frame();
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  state.counters["median_ms"] = Percentile(ms, 0.5);
  state.counters["p99_ms"] = Percentile(ms, 0.99);
  const auto& st = window->Renderer().LastStats();
  state.counters["models"] = st.objects;
  state.counters["draws"] = st.drawCalls;
  state.counters["triangles"] = static_cast<double>(st.triangles);
  // The phase actually drawn, so a change of tuning cannot mislabel the figures.
  const Game* game = scene.FindFirst<Game>();
  bool isNight = game && !game->DayIsNow();
  if (isNight != night) state.SkipWithError("the village was not in the phase this benchmark measures");
  state.SetLabel(isNight ? "night" : "day");
  session->Quit();
}

void BM_VillageFrameByDay(benchmark::State& state) { FrameTime(state, {}, 12, false); }
// Dusk at 30 s; ten seconds of night bring the warriors and a few enemies out.
void BM_VillageFrameByNight(benchmark::State& state) { FrameTime(state, {"Game.dailyTime=30"}, 40, true); }
// A phone held upright: the view backs away to keep the village's width, so
// more of the ground and the forest is drawn; the frame should cost about
// the same as the landscape one.
void BM_VillageFrameByDayPortrait(benchmark::State& state) { FrameTime(state, {}, 12, false, {720, 1280}); }
void BM_VillageFrameByNightPortrait(benchmark::State& state) {
  FrameTime(state, {"Game.dailyTime=30"}, 40, true, {720, 1280});
}

void BM_TimeToFirstFrame(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning, true);
  for (auto _ : state) {
    auto session = StartVillage({});
    auto window = OpenWindow();
    if (!session || !window) {
      state.SkipWithError("no window: run under xvfb-run or on a desktop");
      return;
    }
    Scene& scene = session->GetScene();
    window->PollEvents(scene);
    window->PrepareFrame(scene);
    session->Step(kFrame);
    window->Draw(scene, {});
    window->Present();
    benchmark::DoNotOptimize(window->Renderer().LastStats().drawCalls);
    session->Quit();
  }
}

BENCHMARK(BM_VillageFrameByDay)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VillageFrameByNight)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VillageFrameByDayPortrait)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VillageFrameByNightPortrait)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hg
