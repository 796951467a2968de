// What a balance run costs: the greedy bot plays the shipped village headless
// with the report's recorder listening, five game days a repetition. A
// 30-day batch of seeds costs six times the time per five days, per seed.
#include <benchmark/benchmark.h>

#include <string>

#include "app/BalanceRecorder.h"
#include "app/GameSession.h"
#include "app/GreedyBot.h"
#include "app/HeadlessHost.h"
#include "platform/scene/Log.h"

#ifndef HG_BENCH_ASSETS_DIR
#define HG_BENCH_ASSETS_DIR "assets"
#endif

namespace hg {
namespace {

void GreedyFiveDays(benchmark::State& state) {
  Log::SetConsoleLevel(LogLevel::Warning, true);
  long long days = 0;
  for (auto _ : state) {
    state.PauseTiming();
    SessionConfig config;
    config.assetsDir = HG_BENCH_ASSETS_DIR;
    config.scenePath = std::string(HG_BENCH_ASSETS_DIR) + "/scenes/village.json";
    config.inMemoryStore = true;
    auto session = GameSession::Start(config);
    if (!session) {
      state.SkipWithError(session.Error().c_str());
      return;
    }
    state.ResumeTiming();
    {
      BalanceRecorder recorder(session.Value()->GetScene(), session.Value()->Events());
      GreedyBot bot;
      HeadlessHost host(*session.Value(), 1.0f / 60.0f);
      HeadlessHost::Limits limits;
      limits.days = 5;
      host.Run(nullptr, limits, &bot);
      days += static_cast<long long>(recorder.Table().rows.size());
    }
    state.PauseTiming();
    session.Value().reset();
    state.ResumeTiming();
  }
  state.counters["days"] = benchmark::Counter(static_cast<double>(days), benchmark::Counter::kAvgIterations);
  state.counters["per_day"] =
      benchmark::Counter(static_cast<double>(days), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(GreedyFiveDays)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace hg
