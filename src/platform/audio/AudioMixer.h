#pragma once
// The game's mixer: sounds held as mono 16-bit samples (the depth of what it
// hands the device, at half the memory of floats), voices started from queued
// plays, an effects bus and a music bus (the ambient bed and the theme),
// master volume, mute and pause, and a limiter so the sum never clips. It
// mixes on demand into stereo frames, so the same mix feeds a device or a
// WAV file. Not thread-safe: one thread queues and renders.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hg {

enum class AudioBus { Effects, Music };
/// A sound added to the mixer; kNoSound for none.
using SoundId = int;
inline constexpr SoundId kNoSound = -1;

class AudioMixer {
 public:
  static constexpr int kDefaultSampleRate = 48000;
  /// The mix never leaves [-kCeiling, kCeiling] (about -1 dB below full scale).
  static constexpr float kCeiling = 0.89f;
  /// Each doubling of plays merged into one voice raises it by this part...
  static constexpr float kMergeBoostPerDoubling = 0.3f;
  /// ...up to this many times the loudest single play.
  static constexpr float kMaxMergeBoost = 2.0f;
  /// Voices of one sound at once; a new one takes the place of the oldest.
  static constexpr int kMaxVoicesPerSound = 4;
  static constexpr int kMaxVoices = 48;

  /// `sampleRate` in Hz, > 0.
  explicit AudioMixer(int sampleRate = kDefaultSampleRate);

  int SampleRate() const { return sampleRate_; }
  /// Adds mono samples in [-1, 1] (clamped) at the mixer's rate on `bus`,
  /// kept at 16 bits (loops wrap around seamlessly). Returns its id; a name
  /// already present is replaced.
  SoundId Add(const std::string& name, std::vector<float> samples, AudioBus bus);
  /// Names a sound whose samples are still being made: until Fill, plays of
  /// it are dropped, and a bed or theme of it waits silently at its start.
  /// `stretch` (>= 1): its samples are at the mixer's rate divided by it and
  /// are played stretched between them (minutes of a bed in less memory).
  SoundId Reserve(const std::string& name, AudioBus bus, int stretch = 1);
  /// Gives reserved sound `id` its samples, already held by Hold (a worker
  /// makes them, so the frame only moves them in); an unknown id does nothing.
  void Fill(SoundId id, std::vector<std::int16_t> held);
  /// Samples in [-1, 1] (clamped; not finite: 0) as the mixer holds them.
  static std::vector<std::int16_t> Hold(const std::vector<float>& samples);
  /// False while `id` is reserved and not yet filled, and for unknown ids.
  bool Ready(SoundId id) const;
  /// The id of `name`, or kNoSound.
  SoundId Find(std::string_view name) const;
  /// Seconds of sound `id` (0 for an unknown id).
  double Seconds(SoundId id) const;

  /// Queues a play of `id` for the next Render at `gain` (>= 0) and `pan`
  /// (-1 left .. 1 right, clamped). Plays of one sound queued before the
  /// same Render become one voice: the loudest gain raised by
  /// kMergeBoostPerDoubling per doubling of plays (at most kMaxMergeBoost
  /// times), the pan weighted by gain. Unknown ids, and plays while paused, do nothing.
  void Play(SoundId id, float gain = 1, float pan = 0);
  /// Cross-fades the looping ambient bed to `id` (kNoSound: none) over
  /// `fadeSeconds`; the bed it already plays goes on unchanged.
  void SetBed(SoundId id, float fadeSeconds);
  SoundId Bed() const { return bed_; }
  /// Plays the theme `id` once on the music bus, unless the theme is off.
  void PlayTheme(SoundId id);
  /// Off fades a playing theme out at once (one not yet heard never starts);
  /// later PlayTheme calls do nothing.
  void SetThemeEnabled(bool on);
  bool ThemeEnabled() const { return themeEnabled_; }

  /// Volumes in [0, 1] (clamped; a non-finite value is ignored); changes
  /// ramp over one rendered block, so they never click (those made before
  /// the first block hold from its first sample).
  void SetMasterVolume(float volume);
  void SetEffectsVolume(float volume);
  void SetMusicVolume(float volume);
  /// The mix's own level of `bus` (>= 0; the sound book's, under the
  /// player's volumes): what the game was mixed at, applied before the
  /// limiter. Takes effect from the next block.
  void SetBusGain(AudioBus bus, float gain);
  float MasterVolume() const { return master_; }
  float EffectsVolume() const { return effects_; }
  float MusicVolume() const { return music_; }
  /// Muted: silence out, everything goes on playing underneath.
  void SetMuted(bool muted) { muted_ = muted; }
  bool Muted() const { return muted_; }
  /// Paused (the game hidden, its time stopped): silence out, every voice
  /// holds its place and resumes from there; plays queued meanwhile are dropped.
  void SetPaused(bool paused);
  bool Paused() const { return paused_; }

  /// Mixes `frames` stereo frames into `out` (interleaved left, right), each
  /// sample within [-kCeiling, kCeiling]; first starts the voices queued since
  /// the last call.
  void Render(float* out, std::size_t frames);

  /// A voice started by the last Render: for tests and the benchmark.
  struct Started {
    SoundId id;
    float gain;
    float pan;
    int plays;  ///< how many plays were merged into it
  };
  const std::vector<Started>& LastStarted() const { return started_; }
  int ActiveVoices() const { return static_cast<int>(voices_.size()); }

 private:
  struct Sound {
    std::string name;
    std::vector<std::int16_t> samples;
    AudioBus bus;
    bool ready = true;
    std::size_t stretch = 1;
  };
  enum class Role { Effect, Bed, Theme };
  struct Voice {
    SoundId id;
    Role role;
    std::size_t position = 0;
    float left = 0, right = 0;
    float fade = 1, fadeTarget = 1, fadeStep = 0;  // per sample
    bool loop = false;
  };
  struct Pending {
    int plays = 0;
    float loudest = 0, sum = 0, panSum = 0;
  };
  void StartVoice(SoundId id, Role role, float gain, float pan, float fadeInSeconds);
  void FadeOut(Voice& v, float seconds);
  /// Adds `v`'s next samples to `bus`; false once it has ended.
  bool MixVoice(Voice& v, float* bus, std::size_t frames);

  int sampleRate_;
  std::vector<Sound> sounds_;
  std::vector<Voice> voices_;
  std::vector<Pending> pending_;
  std::vector<SoundId> pendingOrder_;
  std::vector<Started> started_;
  std::vector<float> effectsMix_, musicMix_;
  SoundId bed_ = kNoSound;
  bool themeEnabled_ = true;
  float master_ = 1, effects_ = 1, music_ = 1;
  float effectsGain_ = 1, musicGain_ = 1;
  bool muted_ = false, paused_ = false;
  // Bus levels reached at the end of the last block (ramp starting points).
  float lastEffects_ = 1, lastMusic_ = 1;
  float limiterGain_ = 1;
  bool firstBlock_ = true;
};

}  // namespace hg
