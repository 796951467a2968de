/*
 * Turns the sound book into mixer sounds and plays them when something happens in the game. Start
 * gives each take an id in the mixer, maps moment names to cue indexes and passes the rendering to
 * a SoundFactory, whose results NewFrame moves into the mixer as they finish. Game events, dusk
 * and dawn, and button clicks then all go through Trigger, which looks up the cues, and Sound,
 * which picks a take and places it. The session outlives a scene, so the listeners on a scene are
 * bound again whenever a new one is loaded.
 */
#include "app/SoundDirector.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <chrono>

#include "app/GameSession.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/GameEvent.h"
#include "platform/audio/SoundPlacement.h"
#include "platform/audio/SoundSynth.h"
#include "platform/scene/ButtonClickObserver.h"
#include "platform/scene/Log.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {

constexpr float kBedFadeSeconds = 3;
// KnownMoment walks the kinds from 0 up to this one, so it has to be the enum's last value: the
// name of a kind beyond it would be refused as unknown.
constexpr GameEventKind kLastKind = GameEventKind::GoalReached;

// Passes button clicks on as the "button_tap" moment. It refers to the director, so UnbindScene
// takes it out of the scene before the director goes.
class ClickRelay final : public ButtonClickObserver {
 public:
  explicit ClickRelay(SoundDirector& director) : director_(director) {}
  void ButtonClicked() override { director_.Trigger("button_tap"); }

 private:
  SoundDirector& director_;
};

// Lets Start report a misspelt moment; Trigger ignores names without a sound, so the mistake would
// otherwise only be heard as silence.
bool KnownMoment(const std::string& name) {
  const auto& extra = SoundDirector::ExtraMoments();
  if (std::find(extra.begin(), extra.end(), name) != extra.end()) return true;
  for (int k = 0; k <= static_cast<int>(kLastKind); ++k) {
    if (name == ToString(static_cast<GameEventKind>(k))) return true;
  }
  return false;
}

}  // namespace

const std::vector<std::string>& SoundDirector::ExtraMoments() {
  static const std::vector<std::string> kMoments{"kill_reward", "button_tap", "denied", "goal_reached",
                                                 "dusk", "dawn", "day", "night"};
  return kMoments;
}

Result<std::unique_ptr<SoundDirector>> SoundDirector::Start(GameSession& session, AudioMixer& mixer,
                                                            const SoundBook& book, const std::string& file,
                                                            Making making) {
  std::unique_ptr<SoundDirector> d(new SoundDirector(session, mixer));
  std::string errors;
  // Errors are gathered over the whole book, one to a line, so a single start names them all.
  auto error = [&](const std::string& e) { errors += (errors.empty() ? "" : "\n") + file + ": " + e; };
  const int rate = mixer.SampleRate();
  // The cues first, short and needed at once; the theme and the beds after.
  std::vector<SoundFactory::Job> cues, music;
  for (size_t i = 0; i < book.sounds.size(); ++i) {
    const SoundRecipe& r = book.sounds[i];
    const std::string at = "/sounds/" + std::to_string(i);
    const bool bed = std::find(r.on.begin(), r.on.end(), "day") != r.on.end() ||
                     std::find(r.on.begin(), r.on.end(), "night") != r.on.end();
    if (bed && (!r.loop || r.bus != "music")) error(at + ": a bed of the day or night must be a music loop");
    for (size_t j = 0; j < r.on.size(); ++j) {
      if (!KnownMoment(r.on[j])) error(at + "/on/" + std::to_string(j) + ": no moment is called \"" + r.on[j] + "\"");
    }
    Cue cue;
    cue.placed = r.placed;
    cue.bed = bed;
    const AudioBus bus = r.bus == "music" ? AudioBus::Music : AudioBus::Effects;
    // A scored bed lasts minutes and holds nothing above a few kHz: made at
    // half the rate, it takes half the time and memory.
    const int stretch = r.score.Present() ? 2 : 1;
    // At least one take is made even when variants is 0, because Sound relies on takes not being
    // empty.
    for (int k = 0; k < std::max(1, r.variants); ++k) {
      // Each job owns a copy of its take, since a worker may render it after Start has returned.
      // With a mixer at 48000 Hz, a scored recipe is rendered at 24000 Hz and reserved with a
      // stretch of 2.
      const SoundId id = mixer.Reserve(r.VariantName(k), bus, stretch);
      cue.takes.push_back(id);
      (bus == AudioBus::Music ? music : cues).push_back({id, [take = r.Variant(k), rate = rate / stretch] {
        return SoundSynth::Render(take, rate);
      }});
    }
    // Has to come before the push_back: the size now is the index this cue will get. Indexes stay
    // valid while the vector grows, pointers would not.
    for (const std::string& m : r.on) d->moments_[m].push_back(d->cues_.size());
    d->cues_.push_back(std::move(cue));
  }
  if (!errors.empty()) return Fail(errors);
  mixer.SetBusGain(AudioBus::Effects, book.mix.effects);
  mixer.SetBusGain(AudioBus::Music, book.mix.music);
  if (!book.theme.parts.empty()) {
    d->theme_ = mixer.Reserve("theme", AudioBus::Music);
    // Put ahead of the other music, so the theme comes right after the cues in the queue.
    music.insert(music.begin(), {d->theme_, [theme = book.theme, rate] { return SoundSynth::RenderTheme(theme, rate); }});
  }
  cues.insert(cues.end(), std::make_move_iterator(music.begin()), std::make_move_iterator(music.end()));
  // In the background one worker leaves the other cores to the first
  // frames; made now, every core helps.
  const int threads = making == Making::Background ? 1 : static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  // Read before the next line moves the jobs away.
  d->jobs_ = cues.size();
  d->factory_ = std::make_unique<SoundFactory>(std::move(cues), threads);
  if (making == Making::Now) d->WaitForSounds();

  // The callbacks keep this plain pointer. The object stays at its heap address when the
  // unique_ptr is returned, and the destructor unsubscribes them.
  SoundDirector* self = d.get();
  d->feedId_ = session.Events().Subscribe([self](const GameEvent& e) { self->OnEvent(e); });
  // Made before BindScene, which registers it with the scene.
  d->clicks_ = std::make_shared<ClickRelay>(*self);
  d->BindScene();
  // A reset of progress loads a new scene: the sound follows it.
  d->newSceneId_ = session.OnNewScene([self] { self->BindScene(); });
  mixer.PlayTheme(d->theme_);
  return d;
}

SoundDirector::~SoundDirector() {
  session_.Events().Unsubscribe(feedId_);
  session_.UnsubscribeNewScene(newSceneId_);
  UnbindScene();
}

void SoundDirector::TakeMadeSounds() {
  if (!factory_) return;
  for (SoundFactory::Made& m : factory_->TakeFinished()) mixer_.Fill(m.id, std::move(m.held));
  if (!factory_->Done()) return;
  // Dropping the factory is what makes SoundsReady true and later calls return at once.
  factory_.reset();
  Log::Info("Sound: " + std::to_string(jobs_) + " sounds made " +
            std::to_string(std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt_).count()) +
            " s after the sound started");
}

void SoundDirector::NewFrame() {
  // The view is worked out again by the frame's first placed sound and shared by the rest.
  viewKnown_ = false;
  TakeMadeSounds();
}

void SoundDirector::WaitForSounds() {
  if (!factory_) return;
  factory_->WaitAll();
  TakeMadeSounds();
}

// Also runs at the start of each BindScene, when hub_ may be empty or its scene already gone; the
// Ref then yields null and nothing is unsubscribed.
void SoundDirector::UnbindScene() {
  if (EventManager* hub = hub_.Get()) {
    hub->onNightStart().Unsubscribe(this);
    hub->onDayStart().Unsubscribe(this);
  }
  hub_.Set(nullptr);
  Scene& scene = session_.GetScene();
  // Clears the service only if it is still this director's relay, so another observer set since
  // then stays.
  if (scene.GetService<ButtonClickObserver>() == clicks_.get()) scene.SetService<ButtonClickObserver>(nullptr);
}

void SoundDirector::BindScene() {
  UnbindScene();
  Scene& scene = session_.GetScene();
  if (EventManager* hub = scene.FindFirst<EventManager>()) {
    hub_.Set(hub);
    hub->onNightStart().Subscribe(life_.Weak(), this, [this] {
      Trigger("dusk");
      Trigger("night");
    });
    hub->onDayStart().Subscribe(life_.Weak(), this, [this] {
      Trigger("dawn");
      Trigger("day");
    });
  }
  scene.SetService<ButtonClickObserver>(clicks_);
  const Game* game = scene.FindFirst<Game>();
  // Starts the bed at once rather than at the next dusk or dawn; a scene without a Game counts as
  // day.
  Trigger(game && !game->DayIsNow() ? "night" : "day");
}

void SoundDirector::OnEvent(const GameEvent& event) {
  Trigger(ToString(event.kind), &event.position);
  // A kill with an amount of 5 sounds both the event's own cue and the reward, one with 0 only the
  // first.
  if (event.kind == GameEventKind::EnemyKilled && event.amount > 0) Trigger("kill_reward", &event.position);
  // The refusal's cue is the interface's, heard in full wherever the tap was.
  if (event.kind == GameEventKind::TapDenied) Trigger("denied");
}

void SoundDirector::Place(Vec3 where, float& gain, float& pan) {
  if (!viewKnown_) {
    viewKnown_ = true;
    const ViewCamera* camera = ViewCamera::Main(session_.GetScene());
    // Cleared first, so without a main camera no older view is used and the caller's gain 1 and
    // pan 0 stand.
    view_.reset();
    if (camera) view_.emplace(camera->Projection());
  }
  if (!view_) return;
  SoundPlacement p = SoundPlacement::Of(*view_, where);
  gain = p.gain;
  pan = p.pan;
}

void SoundDirector::Sound(Cue& cue, const Vec3* where) {
  if (cue.bed) {
    mixer_.SetBed(cue.takes.front(), kBedFadeSeconds);
    return;
  }
  // Another take each time, never the last one again, in an order that
  // only counts plays (so a run sounds the same every time it is played).
  std::size_t take = 0;
  if (cue.takes.size() > 1) {
    // The unsigned product wraps at 32 bits, which is well defined, and the shift below mixes high
    // bits into the low ones that the remainder depends on.
    std::uint32_t h = ++cue.plays * 2654435761u;
    h ^= h >> 15;
    // Draws from one take fewer and steps over the last one: with 4 takes and last 1, the
    // remainders 0, 1, 2 become takes 0, 2, 3. As last starts at 0, the first play is never take
    // 0.
    take = h % (cue.takes.size() - 1);
    if (take >= cue.last) ++take;
  }
  cue.last = take;
  float gain = 1, pan = 0;
  if (where && cue.placed) Place(*where, gain, pan);
  mixer_.Play(cue.takes[take], gain, pan);
}

void SoundDirector::Trigger(std::string_view moment, const Vec3* where) {
  auto it = moments_.find(std::string(moment));
  if (it == moments_.end()) return;
  for (std::size_t cue : it->second) Sound(cues_[cue], where);
}

}  // namespace hg
