// Frame time of the shipped village in a 1280 x 720 window (and a 720 x 1280
// and a 1920 x 1080 one), by day with the citizens at work and by night with
// warriors and enemies out: one frame is the game step plus drawing the
// scene and its interface and showing it. Reports the median and the 99th
// percentile over 300 frames, the scale the 3D scene was drawn at and the
// shadow map's side. At 1920 x 1080 the scene is drawn at full size, then at
// the scale the window chooses to hold 60 frames a second, at a fixed three
// quarters of each side, and once without
// shadows, which gives the shadows' cost. Also the time from start (loading
// content and scene, opening the window) to the first frame shown, and the
// memory (peak resident set) of the game's own process playing in a window
// of each size (HG_BENCH_GAME=PATH measures another build of the game).
// Each frame is timed in its parts too (the game step, the drawing calls,
// the swap that waits for the software rasteriser), with the processor
// time of all the process's threads, which the machine's load changes far
// less than the wall time; HG_BENCH_FRAMES_OUT=PREFIX writes every frame's
// parts to PREFIX-NAME.csv for a look at the slow ones.
// Run under `xvfb-run -a -s "-screen 0 2400x2400x24"` for the
// software OpenGL figures.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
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
// The second day of a new village.
constexpr const char* kEarlyVillage =
    R"({"HouseDatas":[{"Id":"MainHouse","Level":1,"WasBuilt":true}],"Money":10,"Wood":10,)"
    R"("CurrentDay":2,"FirstStart":false})";
// A village in the middle of a game: day 11, every building standing.
constexpr const char* kMidGameVillage =
    R"({"HouseDatas":[{"Id":"MainHouse","Level":7,"WasBuilt":true},{"Id":"Sawmill","Level":5,"WasBuilt":true},)"
    R"({"Id":"Smithy","Level":5,"WasBuilt":true},{"Id":"TowersHouse","Level":5,"WasBuilt":true},)"
    R"({"Id":"Bank","Level":5,"WasBuilt":true}],"Money":100,"Wood":100,"CurrentDay":11,"FirstStart":false})";

std::shared_ptr<PrefStore> PlayedStore(const char* saved = kEarlyVillage) {
  auto store = PrefStore::OpenInMemory();
  if (!store) return nullptr;
  auto s = std::make_shared<PrefStore>(std::move(store).Value());
  (void)s->SetString("PlayerData", saved);
  return s;
}

std::unique_ptr<GameSession> StartVillage(const std::vector<std::string>& overrides,
                                          const char* saved = kEarlyVillage) {
  SessionConfig c;
  c.assetsDir = HG_BENCH_ASSETS_DIR;
  c.scenePath = std::string(HG_BENCH_ASSETS_DIR) + "/scenes/village.json";
  c.store = PlayedStore(saved);
  c.overrides = overrides;
  auto s = GameSession::Start(c);
  return s ? std::move(s).Value() : nullptr;
}

std::unique_ptr<GameWindow> OpenWindow(int width = 1280, int height = 720, float renderScale = 1,
                                       QualityLevel quality = QualityLevel::Auto) {
  GameWindow::Options o;
  o.renderScale = renderScale;
  o.quality = quality;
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

// Processor time of every thread of this process (the driver's rasteriser
// threads included), milliseconds.
double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

// One frame's parts, milliseconds: events and viewport, the game's step,
// the drawing calls (the scene and the interface), the swap.
struct FrameParts {
  double events = 0, step = 0, draw = 0, swap = 0, total = 0, cpu = 0;
  float scale = 1;  // the scene's scale this frame
};

template <typename T>
std::vector<double> Column(const std::vector<FrameParts>& frames, T FrameParts::*field) {
  std::vector<double> v;
  v.reserve(frames.size());
  for (const FrameParts& f : frames) v.push_back(static_cast<double>(f.*field));
  return v;
}

void WriteFrames(const std::string& path, const std::vector<FrameParts>& frames, size_t firstTimed) {
  std::ofstream out(path);
  out << "frame,timed,events_ms,step_ms,draw_ms,swap_ms,total_ms,cpu_ms,scale\n";
  for (size_t i = 0; i < frames.size(); ++i) {
    const FrameParts& f = frames[i];
    out << i << ',' << (i >= firstTimed) << ',' << f.events << ',' << f.step << ',' << f.draw << ',' << f.swap << ','
        << f.total << ',' << f.cpu << ',' << f.scale << '\n';
  }
}

// `warmup` seconds of play first (drawn too, so models are loaded), then the
// measured frames.
struct Look {
  Vec2 size{1280, 720};
  /// As GameWindow::Options::renderScale: 0 lets the window choose.
  float renderScale = 1;
  bool shadows = true;
  QualityLevel quality = QualityLevel::Auto;
  /// The saved village the run starts from.
  const char* saved = kEarlyVillage;
};

void FrameTime(benchmark::State& state, const char* name, std::vector<std::string> overrides, double warmup,
               bool night, Look look = {}) {
  Vec2 size = look.size;
  Log::SetConsoleLevel(LogLevel::Warning, true);
  auto session = StartVillage(overrides, look.saved);
  if (!session) {
    state.SkipWithError("cannot start the village");
    return;
  }
  auto window = OpenWindow(static_cast<int>(size.x), static_cast<int>(size.y), look.renderScale, look.quality);
  if (!window) {
    state.SkipWithError("no window: run under xvfb-run or on a desktop");
    return;
  }
  window->Renderer().SetShadows(look.shadows);
  if (window->DrawableSize() != size) {
    state.SkipWithError("the display cannot hold the window: run under xvfb-run -s \"-screen 0 2400x2400x24\"");
    return;
  }
  Scene& scene = session->GetScene();
  std::vector<FrameParts> frames;
  auto frame = [&] {
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
      return std::chrono::duration<double, std::milli>(b - a).count();
    };
    FrameParts f;
    f.scale = window->RenderScale();
    const double cpu0 = ProcessCpuMs();
    const auto t0 = Clock::now();
    window->PollEvents(scene);
    window->PrepareFrame(scene);
    const auto t1 = Clock::now();
    session->Step(kFrame);
    const auto t2 = Clock::now();
    window->Draw(scene, {});
    const auto t3 = Clock::now();
    window->Present();
    const auto t4 = Clock::now();
    f.cpu = ProcessCpuMs() - cpu0;
    f.events = ms(t0, t1), f.step = ms(t1, t2), f.draw = ms(t2, t3), f.swap = ms(t3, t4), f.total = ms(t0, t4);
    window->FrameTook(f.total);
    frames.push_back(f);
  };
  for (int i = 0; i < static_cast<int>(warmup / kFrame); ++i) frame();
  const size_t firstTimed = frames.size();
  for (auto _ : state) frame();
  const std::vector<FrameParts> timed(frames.begin() + static_cast<std::ptrdiff_t>(firstTimed), frames.end());
  state.counters["median_ms"] = Percentile(Column(timed, &FrameParts::total), 0.5);
  state.counters["p99_ms"] = Percentile(Column(timed, &FrameParts::total), 0.99);
  state.counters["cpu_ms"] = Percentile(Column(timed, &FrameParts::cpu), 0.5);
  state.counters["step_p99_ms"] = Percentile(Column(timed, &FrameParts::step), 0.99);
  state.counters["draw_p99_ms"] = Percentile(Column(timed, &FrameParts::draw), 0.99);
  state.counters["swap_p99_ms"] = Percentile(Column(timed, &FrameParts::swap), 0.99);
  if (const char* prefix = std::getenv("HG_BENCH_FRAMES_OUT"); prefix && *prefix) {
    WriteFrames(std::string(prefix) + "-" + name + ".csv", frames, firstTimed);
  }
  const auto& st = window->Renderer().LastStats();
  state.counters["models"] = st.objects;
  state.counters["in_view"] = st.drawn;
  state.counters["draws"] = st.drawCalls;
  state.counters["scale"] = st.scale;
  state.counters["shadow_map"] = st.shadowMapSize;
  state.counters["shadow_taps"] = st.shadowTaps;
  state.counters["triangles"] = static_cast<double>(st.triangles);
  // The phase actually drawn, so a change of tuning cannot mislabel the figures.
  const Game* game = scene.FindFirst<Game>();
  bool isNight = game && !game->DayIsNow();
  if (isNight != night) state.SkipWithError("the village was not in the phase this benchmark measures");
  state.SetLabel(isNight ? "night" : "day");
  session->Quit();
}

void BM_VillageFrameByDay(benchmark::State& state) { FrameTime(state, "Day", {}, 12, false); }
// Dusk at 30 s; ten seconds of night bring the warriors and a few enemies out.
void BM_VillageFrameByNight(benchmark::State& state) { FrameTime(state, "Night", {"Game.dailyTime=30"}, 40, true); }
// A phone held upright: the view backs away to keep the village's width, so
// more of the ground and the forest is drawn; the frame should cost about
// the same as the landscape one.
void BM_VillageFrameByDayPortrait(benchmark::State& state) {
  FrameTime(state, "DayPortrait", {}, 12, false, {{720, 1280}});
}
void BM_VillageFrameByNightPortrait(benchmark::State& state) {
  FrameTime(state, "NightPortrait", {"Game.dailyTime=30"}, 40, true, {{720, 1280}});
}
constexpr Vec2 kFullHd{1920, 1080};
void BM_VillageFrameByDay1080(benchmark::State& state) { FrameTime(state, "Day1080", {}, 12, false, {kFullHd}); }
void BM_VillageFrameByNight1080(benchmark::State& state) {
  FrameTime(state, "Night1080", {"Game.dailyTime=30"}, 40, true, {kFullHd});
}
// As a player gets it: the window lowers the scene's scale while frames run long.
void BM_VillageFrameByDay1080Auto(benchmark::State& state) {
  FrameTime(state, "Day1080Auto", {}, 12, false, {kFullHd, 0});
}
void BM_VillageFrameByNight1080Auto(benchmark::State& state) {
  FrameTime(state, "Night1080Auto", {"Game.dailyTime=30"}, 40, true, {kFullHd, 0});
}
// The scene at three quarters of each side, stretched over the window:
// what a lower scale saves against BM_VillageFrameByDay1080, with the
// stretch's own cost in it, whatever the machine's load makes the window choose.
void BM_VillageFrameByDay1080Scaled(benchmark::State& state) {
  FrameTime(state, "Day1080Scaled", {}, 12, false, {kFullHd, 0.75f});
}
// The shadows' cost is the difference from BM_VillageFrameByDay1080.
void BM_VillageFrameByDay1080NoShadows(benchmark::State& state) {
  FrameTime(state, "Day1080NoShadows", {}, 12, false, {kFullHd, 1, false});
}

// A phone held upright with the village of the middle of a game, at each
// quality level; the window chooses the scale (and at Auto the shadows'
// detail) as it would for a player. Run pinned to a phone's cores, e.g.
// LP_NUM_THREADS=2 taskset -c 0,1 (or one core with Low).
constexpr Vec2 kPhone{720, 1280};
void BM_PhoneMidGameDayAuto(benchmark::State& state) {
  FrameTime(state, "PhoneMidGameDayAuto", {}, 12, false, {kPhone, 0, true, QualityLevel::Auto, kMidGameVillage});
}
void BM_PhoneMidGameNightAuto(benchmark::State& state) {
  FrameTime(state, "PhoneMidGameNightAuto", {"Game.dailyTime=30"}, 40, true,
            {kPhone, 0, true, QualityLevel::Auto, kMidGameVillage});
}
void BM_PhoneMidGameDayLow(benchmark::State& state) {
  FrameTime(state, "PhoneMidGameDayLow", {}, 12, false, {kPhone, 0, true, QualityLevel::Low, kMidGameVillage});
}
void BM_PhoneMidGameNightLow(benchmark::State& state) {
  FrameTime(state, "PhoneMidGameNightLow", {"Game.dailyTime=30"}, 40, true,
            {kPhone, 0, true, QualityLevel::Low, kMidGameVillage});
}
void BM_PhoneMidGameDayMedium(benchmark::State& state) {
  FrameTime(state, "PhoneMidGameDayMedium", {}, 12, false, {kPhone, 0, true, QualityLevel::Medium, kMidGameVillage});
}
void BM_PhoneMidGameDayHigh(benchmark::State& state) {
  FrameTime(state, "PhoneMidGameDayHigh", {}, 12, false, {kPhone, 0, true, QualityLevel::High, kMidGameVillage});
}

// Resident set of process `pid` in megabytes (VmRSS), 0 once it is gone.
double ResidentMb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// The game's own process in a window of `size` for 20 s of play (dusk at
// 10 s, so the night is in it too), in a process of its own so nothing this
// benchmark loaded is counted: its resident set while it plays (the median
// of the samples of the run's second half, in megabytes) and its peak.
void WindowMemory(benchmark::State& state, const std::string& size) {
  auto dataDir = std::filesystem::temp_directory_path() / ("hg-bench-memory-" + std::to_string(::getpid()));
  double peakMb = 0, playingMb = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(dataDir);
    // HG_BENCH_GAME names another build of the game to compare against.
    const char* other = std::getenv("HG_BENCH_GAME");
    std::vector<std::string> args{other && *other ? other : HG_BENCH_GAME_BINARY, "--assets", HG_BENCH_ASSETS_DIR, "--data-dir", dataDir.string(),
                                  "--size", size, "--no-vsync", "--seconds", "20", "--set", "Game.dailyTime=10"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("cannot start the game binary");
      return;
    }
    std::vector<double> samples;
    int status = 0;
    rusage usage{};
    pid_t done = 0;
    while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0) {
      if (double mb = ResidentMb(pid); mb > 0) samples.push_back(mb);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (done != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || samples.size() < 4) {
      state.SkipWithError("the game did not play its 20 s in a window: run under xvfb-run");
      return;
    }
    std::vector<double> late(samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2), samples.end());
    playingMb = Percentile(late, 0.5);
    peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
  std::filesystem::remove_all(dataDir);
  state.counters["rss_mb"] = playingMb;
  state.counters["peak_mb"] = peakMb;
}
void BM_WindowMemory720(benchmark::State& state) { WindowMemory(state, "1280x720"); }
void BM_WindowMemory1080(benchmark::State& state) { WindowMemory(state, "1920x1080"); }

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
BENCHMARK(BM_VillageFrameByDay1080)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VillageFrameByNight1080)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VillageFrameByDay1080Auto)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VillageFrameByNight1080Auto)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VillageFrameByDay1080Scaled)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VillageFrameByDay1080NoShadows)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneMidGameDayAuto)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneMidGameNightAuto)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneMidGameDayLow)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneMidGameNightLow)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneMidGameDayMedium)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneMidGameDayHigh)->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowMemory720)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_WindowMemory1080)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TimeToFirstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hg
