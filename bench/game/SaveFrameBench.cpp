// What a save costs the frame that holds it: the shipped village played from
// a data folder, a wallet change (and so a save) every 30th frame, the time
// of that frame against the mean of the frames just before and after it.
// Committed on the store thread (as the game does) and in the frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "core/Player.h"
#include "platform/scene/Log.h"

#ifndef HG_BENCH_ASSETS_DIR
#define HG_BENCH_ASSETS_DIR "assets"
#endif

namespace hg {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSaveEvery = 30;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void FramesHoldingSaves(benchmark::State& state, bool offFrame) {
  Log::SetConsoleLevel(LogLevel::Warning, true);
  const fs::path dir = fs::temp_directory_path() / ("hg_bench_save_frame_" + std::to_string(getpid()));
  fs::remove_all(dir);
  SessionConfig config;
  config.assetsDir = HG_BENCH_ASSETS_DIR;
  config.scenePath = std::string(HG_BENCH_ASSETS_DIR) + "/scenes/village.json";
  config.dataDir = dir.string();
  config.saveOffFrame = offFrame;
  config.overrides = {"PlayerDataManager.minimalSecondsToSave=0"};
  auto session = GameSession::Start(config);
  if (!session) {
    state.SkipWithError(session.Error().c_str());
    return;
  }
  GameSession& game = *session.Value();
  for (int i = 0; i < 120; ++i) game.Step(kFrame);  // past the start
  using Clock = std::chrono::steady_clock;
  double saveMs = 0, neighbourMs = 0;
  long long saves = 0;
  for (auto _ : state) {
    double before = 0, holding = 0, after = 0;
    for (int i = 0; i < kSaveEvery; ++i) {
      const auto start = Clock::now();
      if (i == 1) {
        if (Player* player = game.GetScene().FindFirst<Player>()) player->IncreaseMoney(1);  // saves
      }
      game.Step(kFrame);
      const double ms = Ms(Clock::now() - start);
      if (i == 0) before = ms;
      if (i == 1) holding = ms;
      if (i == 2) after = ms;
    }
    saveMs += holding;
    neighbourMs += (before + after) / 2;
    ++saves;
  }
  game.Quit();
  session.Value().reset();
  fs::remove_all(dir);
  state.counters["save_frame_ms"] = saveMs / static_cast<double>(saves);
  state.counters["neighbours_ms"] = neighbourMs / static_cast<double>(saves);
  state.counters["extra_ms"] = (saveMs - neighbourMs) / static_cast<double>(saves);
}

void BM_FrameHoldingASaveOffTheFrame(benchmark::State& state) { FramesHoldingSaves(state, true); }
void BM_FrameHoldingASaveInTheFrame(benchmark::State& state) { FramesHoldingSaves(state, false); }

BENCHMARK(BM_FrameHoldingASaveOffTheFrame)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_FrameHoldingASaveInTheFrame)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
}  // namespace hg
