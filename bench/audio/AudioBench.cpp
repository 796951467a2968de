// The cost of the game's sound per frame of 1/60 s: the director placing
// and queueing the frame's cues and the mixer mixing 800 stereo frames.
// Two nights: the shipped village's own (its events recorded from a real
// night, replayed frame by frame), and a busy one with dozens of hits a
// second, cannon fire, blasts and kills all over the village.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/GameSound.h"
#include "core/Game.h"
#include "platform/scene/Log.h"
#include "platform/store/PrefStore.h"

namespace hg {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

const char* kBuiltVillage =
    R"({"HouseDatas":[{"Id":"Sawmill","Level":3,"WasBuilt":true},{"Id":"Smithy","Level":3,"WasBuilt":true},)"
    R"({"Id":"TowersHouse","Level":3,"WasBuilt":true},{"Id":"Bank","Level":1,"WasBuilt":true},)"
    R"({"Id":"MainHouse","Level":3,"WasBuilt":true}],"Money":10,"Wood":0,"CurrentDay":1,"FirstStart":false})";

struct Night {
  std::unique_ptr<GameSession> session;
  std::unique_ptr<GameSound> sound;
  std::vector<std::vector<GameEvent>> frames;  // the events of each frame of one night
  size_t events = 0;
};

std::unique_ptr<GameSession> StartVillage() {
  Log::SetConsoleLevel(LogLevel::Warning, true);
  auto store = std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
  (void)store->SetString("PlayerData", kBuiltVillage);
  SessionConfig config;
  config.assetsDir = HG_BENCH_ASSETS_DIR;
  config.scenePath = std::string(HG_BENCH_ASSETS_DIR) + "/scenes/village.json";
  config.store = store;
  config.seed = 3;
  auto started = GameSession::Start(config);
  if (!started) {
    Log::Warning(started.Error());
    return nullptr;
  }
  return std::move(started).Value();
}

// The shipped village's night, recorded once: step to dusk, then keep every
// event of every frame until dawn.
Night& RecordedNight() {
  static Night night = [] {
    Night n;
    n.session = StartVillage();
    Game* game = n.session->GetScene().FindFirst<Game>();
    while (game->DayIsNow()) n.session->Step(kFrame);
    std::vector<GameEvent>* current = nullptr;
    auto id = n.session->Events().Subscribe([&](const GameEvent& e) { current->push_back(e); });
    while (!game->DayIsNow()) {
      n.frames.emplace_back();
      current = &n.frames.back();
      n.session->Step(kFrame);
      n.events += current->size();
    }
    n.session->Events().Unsubscribe(id);
    n.sound = std::move(GameSound::Start(*n.session, GameSound::BookPath(HG_BENCH_ASSETS_DIR), "")).Value();
    return n;
  }();
  return night;
}

// A night busier than any the game makes: per second 48 hits, 6 shots,
// 6 blasts, 4 kills with their coins and a warrior falling now and then,
// scattered over the village.
Night& BusyNight() {
  static Night night = [] {
    Night n;
    n.session = StartVillage();
    n.sound = std::move(GameSound::Start(*n.session, GameSound::BookPath(HG_BENCH_ASSETS_DIR), "")).Value();
    for (int f = 0; f < 3600; ++f) {
      std::vector<GameEvent> frame;
      auto at = [&](int k) { return Vec3{static_cast<float>((f * 7 + k * 13) % 40 - 20), 0, static_cast<float>((f * 11 + k * 5) % 40 - 20)}; };
      auto add = [&](GameEventKind kind, int k) { frame.push_back(GameEvent{kind, at(k), "", 5, 0, 0, KillCause::Warrior}); };
      for (int k = 0; k < (f % 5 == 0 ? 0 : 1); ++k) add(GameEventKind::UnitHit, k);
      if (f % 10 == 0) {
        add(GameEventKind::CannonFired, 1);
        add(GameEventKind::CannonballBlast, 2);
      }
      if (f % 15 == 0) add(GameEventKind::EnemyKilled, 3);
      if (f % 600 == 0) add(GameEventKind::WarriorKilled, 4);
      n.events += frame.size();
      n.frames.push_back(std::move(frame));
    }
    return n;
  }();
  return night;
}

void Replay(benchmark::State& state, Night& n) {
  if (!n.session || !n.sound || n.frames.empty()) {
    state.SkipWithError("the village did not start");
    return;
  }
  size_t f = 0;
  for (auto _ : state) {
    for (const GameEvent& e : n.frames[f]) n.session->Events().Publish(e);
    n.sound->Frame(kFrame);
    f = (f + 1) % n.frames.size();
  }
  state.counters["cues_per_s"] = static_cast<double>(n.events) / (static_cast<double>(n.frames.size()) * kFrame);
  state.counters["voices"] = n.sound->Mixer().ActiveVoices();
}

void BM_AudioFrame_ShippedNight(benchmark::State& state) { Replay(state, RecordedNight()); }
void BM_AudioFrame_BusyNight(benchmark::State& state) { Replay(state, BusyNight()); }

// The sound's start: what the main thread spends before the window's first
// frame (the book read, every sound named; the making is on a worker), and
// how long every sound takes to make with every core (what a run writing
// --audio-out waits for).
void BM_SoundStart(benchmark::State& state, SoundDirector::Making making) {
  auto session = StartVillage();
  if (!session) {
    state.SkipWithError("the village did not start");
    return;
  }
  for (auto _ : state) {
    auto sound = GameSound::Start(*session, GameSound::BookPath(HG_BENCH_ASSETS_DIR), "", making);
    state.PauseTiming();
    if (!sound) state.SkipWithError(sound.Error().c_str());
    else sound.Value()->Director()->WaitForSounds();
    sound = Fail("");
    state.ResumeTiming();
  }
}
void BM_SoundStart_MainThread(benchmark::State& state) { BM_SoundStart(state, SoundDirector::Making::Background); }
void BM_SoundStart_EverySoundMade(benchmark::State& state) { BM_SoundStart(state, SoundDirector::Making::Now); }

BENCHMARK(BM_SoundStart_MainThread)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SoundStart_EverySoundMade)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_AudioFrame_ShippedNight)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AudioFrame_BusyNight)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hg
