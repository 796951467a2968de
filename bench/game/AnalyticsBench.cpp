// What analytics and the journal cost a frame: one shipped night played with
// the durable outbox (a file store) and the run's journal, against the same
// night with neither. The difference per frame is the figure that matters.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/GameSession.h"
#include "core/Game.h"
#include "platform/scene/Log.h"

#ifndef HG_BENCH_ASSETS_DIR
#define HG_BENCH_ASSETS_DIR "assets"
#endif

namespace hg {
namespace {

namespace fs = std::filesystem;

void PlayOneNight(benchmark::State& state, bool observed) {
  Log::SetConsoleLevel(LogLevel::Warning, true);
  const fs::path dir = fs::temp_directory_path() / ("hg_bench_analytics_" + std::to_string(getpid()));
  long long frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(dir);
    SessionConfig config;
    config.assetsDir = HG_BENCH_ASSETS_DIR;
    config.scenePath = std::string(HG_BENCH_ASSETS_DIR) + "/scenes/village.json";
    if (observed) {
      config.dataDir = dir.string();
      config.eventsOut = (dir / "journal.jsonl").string();
    } else {
      config.inMemoryStore = true;
    }
    auto session = GameSession::Start(config);
    if (session && observed) {
      // The outbox is written only for a player who shares statistics.
      GameSettings share = session.Value()->Settings().Current();
      share.ShareStatistics = true;
      session.Value()->Settings().Change(share);
    }
    if (!session) {
      state.SkipWithError(session.Error().c_str());
      return;
    }
    const Game* game = session.Value()->GetScene().FindFirst<Game>();
    while (game->DayIsNow()) session.Value()->Step(1.0f / 60.0f);
    state.ResumeTiming();
    while (!game->DayIsNow()) {
      session.Value()->Step(1.0f / 60.0f);
      ++frames;
    }
    state.PauseTiming();
    session.Value().reset();
    state.ResumeTiming();
  }
  fs::remove_all(dir);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["us_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_NightWithoutAnalytics(benchmark::State& state) { PlayOneNight(state, false); }
void BM_NightWithOutboxAndJournal(benchmark::State& state) { PlayOneNight(state, true); }

BENCHMARK(BM_NightWithoutAnalytics)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NightWithOutboxAndJournal)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace hg
