/*
 * Mixes sounds, addressed by id, into interleaved stereo float frames. Play only tallies requests,
 * which Render turns into at most one new voice a sound, while SetBed and PlayTheme start their
 * voices directly. Render then adds up the voices on an effects and a music bus, drops those that
 * have ended, and applies the volumes and a peak limiter. An id is an index shared by sounds_ and
 * pending_, so entries are added to both together and none is removed.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace hg {
namespace {
// The limiter lets go over this many seconds once a peak has passed.
constexpr float kLimiterRelease = 0.15f;

// A sample of full scale; a held sample times kSampleScale is its value in [-1, 1].
constexpr float kFullScale = 32767;
constexpr float kSampleScale = 1 / kFullScale;

// A NaN would pass through std::clamp and reach the mix, so a volume that is not finite leaves the
// current one standing.
float ClampVolume(float v, float current) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : current; }

// Sixteen bits are the depth of the device and of --audio-out, and halve
// what the cues and beds hold resident.
std::vector<std::int16_t> ToSixteenBits(const std::vector<float>& samples) {
  std::vector<std::int16_t> held(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Non-finite samples become silence, as lround has no usable result for them. The scale is
    // symmetric: -1 gives -32767, 1 gives 32767, and 0.5 gives 16383.5, rounded to 16384.
    const float x = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.f, 1.f) : 0.f;
    held[i] = static_cast<std::int16_t>(std::lround(x * kFullScale));
  }
  return held;
}
}  // namespace

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate) {
  assert(sampleRate > 0 && "AudioMixer needs a positive sample rate");
}

SoundId AudioMixer::Add(const std::string& name, std::vector<float> samples, AudioBus bus) {
  std::vector<std::int16_t> held = ToSixteenBits(samples);
  samples = {};
  if (SoundId id = Find(name); id != kNoSound) {
    // The id survives a replacement, but voices playing the old samples are dropped, since their
    // positions belong to the old text of sound.
    std::erase_if(voices_, [&](const Voice& v) { return v.id == id; });
    sounds_[static_cast<std::size_t>(id)] = Sound{name, std::move(held), bus};
    return id;
  }
  sounds_.push_back(Sound{name, std::move(held), bus});
  // Grows in step with sounds_, so that Play can index it with any id handed out.
  pending_.emplace_back();
  return static_cast<SoundId>(sounds_.size() - 1);
}

// Gives out an id before its samples exist. Until Fill brings them, Play ignores the sound, while
// a bed or theme started on it waits at its beginning. With a stretch of 2, each held sample
// covers two output frames, so 24000 samples last one second at a rate of 48000.
SoundId AudioMixer::Reserve(const std::string& name, AudioBus bus, int stretch) {
  assert(stretch >= 1 && "AudioMixer::Reserve: a stretch of 1 or more");
  SoundId id = Add(name, {}, bus);
  sounds_[static_cast<std::size_t>(id)].ready = false;
  // MixVoice divides by the stretch, so it is kept at 1 or more even where asserts are compiled
  // out.
  sounds_[static_cast<std::size_t>(id)].stretch = static_cast<std::size_t>(std::max(1, stretch));
  return id;
}

// Reads no mixer state, so the conversion can be done ahead and Fill has only to move the result
// in.
std::vector<std::int16_t> AudioMixer::Hold(const std::vector<float>& samples) { return ToSixteenBits(samples); }

void AudioMixer::Fill(SoundId id, std::vector<std::int16_t> held) {
  if (id < 0 || static_cast<std::size_t>(id) >= sounds_.size()) return;
  Sound& s = sounds_[static_cast<std::size_t>(id)];
  s.samples = std::move(held);
  s.ready = true;
}

bool AudioMixer::Ready(SoundId id) const {
  return id >= 0 && static_cast<std::size_t>(id) < sounds_.size() && sounds_[static_cast<std::size_t>(id)].ready;
}

SoundId AudioMixer::Find(std::string_view name) const {
  for (std::size_t i = 0; i < sounds_.size(); ++i) {
    if (sounds_[i].name == name) return static_cast<SoundId>(i);
  }
  return kNoSound;
}

double AudioMixer::Seconds(SoundId id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= sounds_.size()) return 0;
  const Sound& s = sounds_[static_cast<std::size_t>(id)];
  return static_cast<double>(s.samples.size() * s.stretch) / sampleRate_;
}

// Requests made between two renders are merged into one voice. Those made while paused or before
// the sound is ready are dropped, not postponed.
void AudioMixer::Play(SoundId id, float gain, float pan) {
  if (paused_ || !Ready(id)) return;
  if (!std::isfinite(gain) || gain <= 0) return;
  pan = std::isfinite(pan) ? std::clamp(pan, -1.f, 1.f) : 0.f;
  Pending& p = pending_[static_cast<std::size_t>(id)];
  if (p.plays == 0) pendingOrder_.push_back(id);
  ++p.plays;
  p.loudest = std::max(p.loudest, gain);
  p.sum += gain;
  // Pans are weighted by gain: gain 1 at pan -1 and gain 3 at pan 1 average to (-1 + 3) / 4 = 0.5.
  p.panSum += gain * pan;
}

void AudioMixer::StartVoice(SoundId id, Role role, float gain, float pan, float fadeInSeconds) {
  if (role == Role::Effect) {
    // A sound already playing kMaxVoicesPerSound times gives up its oldest voice.
    int same = 0;
    auto oldest = voices_.end();
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
      if (it->id != id || it->role != Role::Effect) continue;
      ++same;
      // Effects do not loop, so the furthest position marks the one heard longest.
      if (oldest == voices_.end() || it->position > oldest->position) oldest = it;
    }
    if (same >= kMaxVoicesPerSound) voices_.erase(oldest);
    if (static_cast<int>(voices_.size()) >= kMaxVoices) {
      // Beds and themes count towards kMaxVoices but are not evicted. New voices go to the end, so
      // the first effect found is the earliest started; with no effect to evict, the new one is
      // dropped.
      auto first = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.role == Role::Effect; });
      if (first == voices_.end()) return;
      voices_.erase(first);
    }
  }
  Voice v{id, role};
  // Constant power: the centre gets each side at -3 dB.
  const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
  // Pan -1 gives angle 0, all left; pan 0 gives a quarter of pi, about 0.707 on each side.
  v.left = gain * std::cos(angle);
  v.right = gain * std::sin(angle);
  v.loop = role == Role::Bed;
  if (fadeInSeconds > 0) {
    v.fade = 0;
    v.fadeStep = 1 / (fadeInSeconds * static_cast<float>(sampleRate_));
  }
  voices_.push_back(v);
}

// Only sets the course; MixVoice lowers the fade and ends the voice at zero. The time is for a
// full fade, so a voice faded in halfway is gone in half of it.
void AudioMixer::FadeOut(Voice& v, float seconds) {
  v.fadeTarget = 0;
  v.fadeStep = seconds > 0 ? 1 / (seconds * static_cast<float>(sampleRate_)) : 1.f;
}

void AudioMixer::SetBed(SoundId id, float fadeSeconds) {
  // Asking for the current bed again must not restart it.
  if (id == bed_) return;
  for (Voice& v : voices_) {
    // Beds already on their way out keep the pace they were given.
    if (v.role == Role::Bed && v.fadeTarget > 0) FadeOut(v, fadeSeconds);
  }
  bed_ = id >= 0 && static_cast<std::size_t>(id) < sounds_.size() ? id : kNoSound;
  if (bed_ != kNoSound) StartVoice(bed_, Role::Bed, 1, 0, fadeSeconds);
}

void AudioMixer::PlayTheme(SoundId id) {
  if (!themeEnabled_ || id < 0 || static_cast<std::size_t>(id) >= sounds_.size()) return;
  StartVoice(id, Role::Theme, 1, 0, 0);
}

void AudioMixer::SetThemeEnabled(bool on) {
  themeEnabled_ = on;
  if (on) return;
  // A theme not heard yet (the settings arrive just after start-up) never starts.
  std::erase_if(voices_, [](const Voice& v) { return v.role == Role::Theme && v.position == 0; });
  for (Voice& v : voices_) {
    if (v.role == Role::Theme) FadeOut(v, 0.3f);
  }
}

void AudioMixer::SetMasterVolume(float volume) { master_ = ClampVolume(volume, master_); }
void AudioMixer::SetEffectsVolume(float volume) { effects_ = ClampVolume(volume, effects_); }
void AudioMixer::SetMusicVolume(float volume) { music_ = ClampVolume(volume, music_); }

void AudioMixer::SetBusGain(AudioBus bus, float gain) {
  // Unlike the volumes, a bus gain may exceed 1.
  if (!std::isfinite(gain) || gain < 0) return;
  (bus == AudioBus::Music ? musicGain_ : effectsGain_) = gain;
}

void AudioMixer::SetPaused(bool paused) {
  paused_ = paused;
  if (!paused) return;
  // Tallies are reset before the order list is cleared. A count left above zero would keep Play
  // from listing that sound again, and it would stay silent.
  for (SoundId id : pendingOrder_) pending_[static_cast<std::size_t>(id)] = Pending{};
  pendingOrder_.clear();
}

// Adds one voice to its bus and returns false once the voice is finished, which makes Render
// remove it. Positions count output frames, not held samples.
bool AudioMixer::MixVoice(Voice& v, float* bus, std::size_t frames) {
  const Sound& sound = sounds_[static_cast<std::size_t>(v.id)];
  if (!sound.ready) return true;  // waits at its start, its fade-in still to come
  const std::vector<std::int16_t>& s = sound.samples;
  if (s.empty()) return false;
  const std::size_t stretch = sound.stretch, length = s.size() * stretch;
  for (std::size_t i = 0; i < frames; ++i) {
    if (v.position >= length) {
      if (!v.loop) return false;
      v.position = 0;
    }
    if (v.fade != v.fadeTarget) {
      // The min and max stop the fade exactly on its target, so it cannot swing around it.
      v.fade = v.fade < v.fadeTarget ? std::min(v.fadeTarget, v.fade + v.fadeStep)
                                     : std::max(v.fadeTarget, v.fade - v.fadeStep);
    }
    if (v.fade <= 0 && v.fadeTarget <= 0) return false;  // faded out
    float held;
    if (stretch == 1) {
      held = static_cast<float>(s[v.position]);
    } else {
      // Between two held samples on a straight line; a loop's last runs into its first.
      const std::size_t j = v.position / stretch;
      const float a = s[j];
      // With a stretch of 4, position 6 lies halfway between samples 1 and 2. The last sample of a
      // one-shot glides to zero.
      const float b = j + 1 < s.size() ? s[j + 1] : v.loop ? s[0] : 0;
      held = a + (b - a) * static_cast<float>(v.position % stretch) / static_cast<float>(stretch);
    }
    ++v.position;
    const float x = held * kSampleScale * v.fade;
    bus[2 * i] += x * v.left;
    bus[2 * i + 1] += x * v.right;
  }
  return true;
}

void AudioMixer::Render(float* out, std::size_t frames) {
  started_.clear();
  std::fill(out, out + 2 * frames, 0.f);
  // Voices are not advanced while paused, so they go on from the same place afterwards.
  if (paused_) return;
  for (SoundId id : pendingOrder_) {
    Pending& p = pending_[static_cast<std::size_t>(id)];
    // A single request gets log2(1) = 0 and so no boost; four requests add kMergeBoostPerDoubling
    // twice, up to the cap.
    float boost = std::min(kMaxMergeBoost, 1 + kMergeBoostPerDoubling * std::log2(static_cast<float>(p.plays)));
    float gain = p.loudest * boost;
    float pan = p.sum > 0 ? p.panSum / p.sum : 0;
    StartVoice(id, Role::Effect, gain, pan, 0);
    started_.push_back({id, gain, pan, p.plays});
    p = Pending{};
  }
  pendingOrder_.clear();

  effectsMix_.assign(2 * frames, 0.f);
  musicMix_.assign(2 * frames, 0.f);
  std::erase_if(voices_, [&](Voice& v) {
    float* bus = sounds_[static_cast<std::size_t>(v.id)].bus == AudioBus::Music ? musicMix_.data() : effectsMix_.data();
    return !MixVoice(v, bus, frames);
  });

  const float master = muted_ ? 0.f : master_;
  const float effectsTarget = master * effects_ * effectsGain_, musicTarget = master * music_ * musicGain_;
  if (firstBlock_) {
    // Settings made before anything was heard apply from the first sample.
    firstBlock_ = false;
    lastEffects_ = effectsTarget;
    lastMusic_ = musicTarget;
  }
  // Per-frame share of the way back to full gain: after kLimiterRelease seconds about 63% of it is
  // covered.
  const float release = 1 - std::exp(-1 / (kLimiterRelease * static_cast<float>(sampleRate_)));
  const float n = frames > 0 ? static_cast<float>(frames) : 1.f;
  for (std::size_t i = 0; i < frames; ++i) {
    // Volume changes are spread over the block to avoid clicks: with 4 frames t runs 0.25, 0.5,
    // 0.75, 1, landing on the target.
    const float t = static_cast<float>(i + 1) / n;
    const float ge = lastEffects_ + (effectsTarget - lastEffects_) * t;
    const float gm = lastMusic_ + (musicTarget - lastMusic_) * t;
    float l = effectsMix_[2 * i] * ge + musicMix_[2 * i] * gm;
    float r = effectsMix_[2 * i + 1] * ge + musicMix_[2 * i + 1] * gm;
    // Peaks are held down at once and let go slowly, so loud nights
    // get quieter instead of clipping.
    const float peak = std::max(std::abs(l), std::abs(r));
    limiterGain_ += (1 - limiterGain_) * release;
    // A peak of twice kCeiling sets the gain to 0.5. Both sides share one gain, which keeps the
    // stereo balance.
    if (peak * limiterGain_ > kCeiling) limiterGain_ = kCeiling / peak;
    out[2 * i] = std::clamp(l * limiterGain_, -kCeiling, kCeiling);
    out[2 * i + 1] = std::clamp(r * limiterGain_, -kCeiling, kCeiling);
  }
  lastEffects_ = effectsTarget;
  lastMusic_ = musicTarget;
}

}  // namespace hg
