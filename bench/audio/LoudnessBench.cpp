// How loud a session of the game sounds, as a phone's player hears it:
// six minutes from a first start with the greedy bot playing, written with
// --audio-out's writer to build/bench/session.wav and measured as it is
// mixed by the EBU R128 meter: the integrated loudness (the goal is -16 LUFS,
// within 2), the loudness range, the days and the nights apart, and the
// music and the effects each alone. `ffmpeg -i build/bench/session.wav -af
// ebur128 -f null -` reads the same file for a second opinion.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "app/GameSound.h"
#include "app/HeadlessHost.h"
#include "app/VillageBot.h"
#include "core/Game.h"
#include "platform/audio/LoudnessMeter.h"
#include "platform/scene/Log.h"
#include "platform/store/PrefStore.h"

namespace hg {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kSessionSeconds = 360;

// Measures the mix as it is made, by day and by night apart too.
class MeterSink final : public AudioSink {
 public:
  explicit MeterSink(GameSession& session) : session_(session) {}
  void Push(const float* stereo, std::size_t frames) override {
    whole.Add(stereo, frames);
    const Game* game = session_.GetScene().FindFirst<Game>();
    (game && !game->DayIsNow() ? night : day).Add(stereo, frames);
  }
  void SetPaused(bool) override {}
  LoudnessMeter whole{AudioMixer::kDefaultSampleRate}, day{AudioMixer::kDefaultSampleRate},
      night{AudioMixer::kDefaultSampleRate};

 private:
  GameSession& session_;
};

enum class Buses { Both, MusicOnly, EffectsOnly };

struct Session {
  double integrated = 0, range = 0, loudest = 0, day = 0, night = 0;
  bool ok = false;
};

double Or(std::optional<double> v) { return v ? *v : -99; }

Session Play(Buses buses, const std::string& wav) {
  Session out;
  Log::SetConsoleLevel(LogLevel::Warning, true);
  auto store = std::make_shared<PrefStore>(PrefStore::OpenInMemory().Value());
  SessionConfig config;
  config.assetsDir = HG_BENCH_ASSETS_DIR;
  config.scenePath = std::string(HG_BENCH_ASSETS_DIR) + "/scenes/village.json";
  config.store = store;
  config.seed = 1;
  auto session = GameSession::Start(config);
  if (!session) return out;
  auto sound = GameSound::Start(*session.Value(), GameSound::BookPath(HG_BENCH_ASSETS_DIR), wav);
  if (!sound) return out;
  if (buses == Buses::MusicOnly) sound.Value()->Mixer().SetEffectsVolume(0);
  if (buses == Buses::EffectsOnly) sound.Value()->Mixer().SetMusicVolume(0);
  MeterSink meter(*session.Value());
  sound.Value()->SetSink(&meter);
  auto bot = VillageBot::Create("greedy");
  HeadlessHost host(*session.Value(), kFrame);
  host.SetSound(sound.Value().get());
  host.Run(nullptr, {kSessionSeconds, std::nullopt}, bot.get());
  sound.Value()->SetSink(nullptr);
  out.ok = sound.Value()->Finish().Ok();
  out.integrated = Or(meter.whole.Integrated());
  out.range = meter.whole.Range();
  out.loudest = Or(meter.whole.MaxShortTerm());
  out.day = Or(meter.day.Integrated());
  out.night = Or(meter.night.Integrated());
  return out;
}

void BM_SessionLoudness(benchmark::State& state) {
  Session whole, music, effects;
  for (auto _ : state) {
    whole = Play(Buses::Both, std::string(HG_BENCH_OUT_DIR) + "/session.wav");
    music = Play(Buses::MusicOnly, "");
    effects = Play(Buses::EffectsOnly, "");
  }
  if (!whole.ok || !music.ok || !effects.ok) {
    state.SkipWithError("the session did not play or its file could not be written");
    return;
  }
  state.counters["integrated_LUFS"] = whole.integrated;
  state.counters["range_LU"] = whole.range;
  state.counters["loudest_3s_LUFS"] = whole.loudest;
  state.counters["days_LUFS"] = whole.day;
  state.counters["nights_LUFS"] = whole.night;
  state.counters["music_LUFS"] = music.integrated;
  state.counters["effects_LUFS"] = effects.integrated;
}

BENCHMARK(BM_SessionLoudness)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace hg
