// The mixer: plays of one sound in a frame merge into one louder voice,
// the buses and settings scale what comes out, pause holds every voice
// where it is, and the sum never leaves the ceiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace hg {
namespace {

// At this rate a block of 160 frames lasts 20 ms, so the fades and lengths below can be counted in
// blocks: 0.1 s is 5 of them, 0.5 s is 25.
constexpr int kRate = 8000;
constexpr std::size_t kBlock = 160;  // one 50 Hz frame

// A steady tone, so a voice's level reads straight off the output.
std::vector<float> Tone(float seconds, float level = 0.25f) {
  std::vector<float> s(static_cast<std::size_t>(seconds * kRate));
  // A step of 0.3 radians gives about 21 samples to a cycle, so even one block holds seven cycles
  // and its peak comes within about 1% of the level.
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = level * std::sin(0.3f * static_cast<float>(i));
  return s;
}

std::vector<float> Render(AudioMixer& m, std::size_t frames = kBlock) {
  // The output is interleaved stereo: frame i has its left sample at 2 * i and its right one at 2
  // * i + 1.
  std::vector<float> out(2 * frames);
  m.Render(out.data(), frames);
  return out;
}

float Peak(const std::vector<float>& v) {
  float p = 0;
  for (float x : v) p = std::max(p, std::abs(x));
  return p;
}

struct Play {
  float gain, pan;
};
struct MergeCase {
  const char* what;
  std::vector<Play> plays;
  float gain, pan;
};

TEST(AudioMixer, PlaysOfOneSoundInAFrameBecomeOneLouderVoice) {
  // The boost grows with the doublings of the play count: 2 plays are one doubling, 4 are two, 8
  // are three.
  const float boost2 = 1 + AudioMixer::kMergeBoostPerDoubling;
  const float boost4 = 1 + 2 * AudioMixer::kMergeBoostPerDoubling;
  // The pan is the average weighted by gain: (1 * 1 + 0.25 * -1) / 1.25 = 0.6. The level is the
  // largest gain times the boost, not the sum of the gains.
  const std::vector<MergeCase> cases = {
      {"one play keeps its gain and pan", {{0.5f, -0.4f}}, 0.5f, -0.4f},
      {"two equal plays", {{0.5f, 0}, {0.5f, 0}}, 0.5f * boost2, 0},
      {"four plays", {{0.5f, 0.2f}, {0.5f, 0.2f}, {0.5f, 0.2f}, {0.5f, 0.2f}}, 0.5f * boost4, 0.2f},
      {"the loudest sets the level, the pan leans to the louder", {{1, 1}, {0.25f, -1}}, boost2, 0.6f},
      {"a crowd is capped", std::vector<Play>(200, {0.5f, 0}), 0.5f * AudioMixer::kMaxMergeBoost, 0},
  };
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.what);
    AudioMixer m(kRate);
    SoundId hit = m.Add("hit", Tone(0.5f), AudioBus::Effects);
    for (const Play& p : c.plays) m.Play(hit, p.gain, p.pan);
    // Plays are only gathered until a block is rendered; this call merges them, starts the voice
    // and fills LastStarted.
    Render(m);
    ASSERT_EQ(m.LastStarted().size(), 1u);
    EXPECT_EQ(m.ActiveVoices(), 1);
    // The count stays true even where the boost is capped: 200 plays report 200.
    EXPECT_EQ(m.LastStarted()[0].plays, static_cast<int>(c.plays.size()));
    EXPECT_NEAR(m.LastStarted()[0].gain, c.gain, 1e-4f);
    EXPECT_NEAR(m.LastStarted()[0].pan, c.pan, 1e-4f);
  }
}

TEST(AudioMixer, AMergedVoiceSoundsExactlyLikeOnePlayAtItsGain) {
  AudioMixer merged(kRate), single(kRate);
  SoundId a = merged.Add("hit", Tone(0.5f), AudioBus::Effects);
  SoundId b = single.Add("hit", Tone(0.5f), AudioBus::Effects);
  for (int i = 0; i < 8; ++i) merged.Play(a, 0.5f, 0.3f);
  single.Play(b, 0.5f * (1 + 3 * AudioMixer::kMergeBoostPerDoubling), 0.3f);
  // Compared sample for sample with no tolerance: eight plays at 0.5 are three doublings, the same
  // gain the single play is given.
  EXPECT_EQ(Render(merged), Render(single));
}

TEST(AudioMixer, OnlyPlaysOfTheSameSoundInTheSameFrameMerge) {
  AudioMixer m(kRate);
  SoundId hit = m.Add("hit", Tone(1), AudioBus::Effects);
  SoundId axe = m.Add("axe", Tone(1), AudioBus::Effects);
  m.Play(hit);
  m.Play(axe);
  Render(m);
  EXPECT_EQ(m.LastStarted().size(), 2u);
  m.Play(hit);
  Render(m);
  // LastStarted speaks of the latest block only, so the voices begun in the first block are no
  // longer in it, though they still sound.
  ASSERT_EQ(m.LastStarted().size(), 1u);
  EXPECT_EQ(m.LastStarted()[0].plays, 1);
  EXPECT_EQ(m.ActiveVoices(), 3);
  // A sound played every frame keeps a bounded number of voices.
  for (int i = 0; i < 20; ++i) {
    m.Play(hit);
    Render(m);
  }
  // All of this takes under half a second and the tones last a whole one, so no voice has ended by
  // itself. The limit per sound holds the hits down, and the extra one is the axe.
  EXPECT_EQ(m.ActiveVoices(), AudioMixer::kMaxVoicesPerSound + 1);
}

TEST(AudioMixer, PanningPutsTheSoundInOneEar) {
  AudioMixer m(kRate);
  SoundId hit = m.Add("hit", Tone(0.5f), AudioBus::Effects);
  m.Play(hit, 1, 1);
  auto out = Render(m);
  float left = 0, right = 0;
  for (std::size_t i = 0; i < kBlock; ++i) {
    left = std::max(left, std::abs(out[2 * i]));
    right = std::max(right, std::abs(out[2 * i + 1]));
  }
  EXPECT_LT(left, 1e-6f);
  // A play panned fully to one side reaches that ear at the tone's whole level, 0.25, not at the
  // lower level of a centred play.
  EXPECT_GT(right, 0.2f);
}

struct SettingCase {
  const char* what;
  void (*apply)(AudioMixer&);
  float effects, music;  // expected scale of each bus's output
};

TEST(AudioMixer, VolumesAndMuteScaleTheirBus) {
  const std::vector<SettingCase> cases = {
      {"defaults", [](AudioMixer&) {}, 1, 1},
      {"master half", [](AudioMixer& m) { m.SetMasterVolume(0.5f); }, 0.5f, 0.5f},
      {"effects off", [](AudioMixer& m) { m.SetEffectsVolume(0); }, 0, 1},
      {"music a quarter", [](AudioMixer& m) { m.SetMusicVolume(0.25f); }, 1, 0.25f},
      {"mute", [](AudioMixer& m) { m.SetMuted(true); }, 0, 0},
      {"above one is one", [](AudioMixer& m) { m.SetMasterVolume(3); }, 1, 1},
      {"not a number is ignored", [](AudioMixer& m) {
         m.SetMasterVolume(0.5f);
         m.SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
       }, 0.5f, 0.5f},
  };
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.what);
    for (AudioBus bus : {AudioBus::Effects, AudioBus::Music}) {
      // A fresh mixer for each bus, so no setting or voice carries over from the one before.
      AudioMixer m(kRate);
      SoundId s = m.Add("s", Tone(1), bus);
      c.apply(m);
      Render(m);  // the change ramps over one block
      m.Play(s);
      // A centred play reaches each ear at cos(pi / 4), about 0.707, so at full volume the 0.25
      // tone peaks near 0.177 and at half volume near 0.088.
      const float expected = 0.25f * std::cos(std::acos(-1.f) / 4) * (bus == AudioBus::Effects ? c.effects : c.music);
      EXPECT_NEAR(Peak(Render(m, 800)), expected, 0.01f);
    }
  }
}

TEST(AudioMixer, SettingsMadeBeforeTheFirstBlockAreNeverHeardUndone) {
  AudioMixer m(kRate);
  SoundId theme = m.Add("theme", Tone(1), AudioBus::Music);
  m.PlayTheme(theme);
  m.SetThemeEnabled(false);  // the stored settings, read just after start-up
  // Nothing has been rendered yet, so the theme is removed at once instead of fading out.
  EXPECT_EQ(m.ActiveVoices(), 0);
  SoundId s = m.Add("s", Tone(1), AudioBus::Effects);
  m.SetMuted(true);
  m.Play(s);
  // Exactly zero: a mute set before the first block applies in full from its first sample, with no
  // ramp down from full volume.
  EXPECT_EQ(Peak(Render(m)), 0.f);
}

TEST(AudioMixer, PauseHoldsEveryVoiceWhereItIsAndDropsNewPlays) {
  // The second mixer gets the same play and is never paused, so its next block shows what the
  // paused one must resume with.
  AudioMixer paused(kRate), steady(kRate);
  SoundId a = paused.Add("s", Tone(1), AudioBus::Effects);
  SoundId b = steady.Add("s", Tone(1), AudioBus::Effects);
  paused.Play(a);
  steady.Play(b);
  EXPECT_EQ(Render(paused), Render(steady));
  paused.SetPaused(true);
  paused.Play(a);  // happens while hidden: never heard
  EXPECT_EQ(Peak(Render(paused)), 0.f);
  EXPECT_EQ(Peak(Render(paused)), 0.f);
  paused.SetPaused(false);
  // It goes on exactly where it stopped, as if no time had passed.
  EXPECT_EQ(Render(paused), Render(steady));
  // The play made during the pause was dropped, not put off until the resume.
  EXPECT_TRUE(paused.LastStarted().empty());
}

TEST(AudioMixer, TheSumNeverLeavesTheCeiling) {
  AudioMixer m(kRate);
  for (int i = 0; i < 40; ++i) {
    // Each sound has its own name and id, so the limit on voices of one sound does not thin them
    // out. Simply added up, 40 such voices at gain 2 would reach about 57 in each ear.
    SoundId s = m.Add("loud" + std::to_string(i), std::vector<float>(kRate, 1.f), AudioBus::Effects);
    m.Play(s, 2, 0);
    if (i % 3 == 0) m.Play(s, 2, 0);
  }
  for (int block = 0; block < 10; ++block) {
    auto out = Render(m);
    EXPECT_LE(Peak(out), AudioMixer::kCeiling);
    // The lower bound makes sure the mixer does not keep under the ceiling by going nearly silent.
    EXPECT_GT(Peak(out), 0.5f);
  }
}

TEST(AudioMixer, BedsCrossFadeAndTheThemeCanBeTurnedOff) {
  AudioMixer m(kRate);
  SoundId day = m.Add("day", Tone(0.5f), AudioBus::Music);
  SoundId theme = m.Add("theme", Tone(2), AudioBus::Music);
  m.SetBed(day, 0.1f);
  // A loop plays on past its length.
  for (int i = 0; i < 20; ++i) Render(m);
  EXPECT_GT(Peak(Render(m)), 0.1f);
  // Setting no sound fades the current bed out over 0.1 s, the five blocks rendered next; its
  // voice is then released, not left playing silently.
  m.SetBed(kNoSound, 0.1f);
  for (int i = 0; i < 5; ++i) Render(m);
  EXPECT_EQ(Peak(Render(m)), 0.f);
  EXPECT_EQ(m.ActiveVoices(), 0);

  m.SetThemeEnabled(false);
  // While the theme is off, a request to play it starts no voice.
  m.PlayTheme(theme);
  EXPECT_EQ(m.ActiveVoices(), 0);
  m.SetThemeEnabled(true);
  m.PlayTheme(theme);
  EXPECT_GT(Peak(Render(m)), 0.1f);
  // The theme lasts 2 s and only about half a second of it is rendered, so its voice goes because
  // of the fade, not because the sound ends.
  m.SetThemeEnabled(false);  // fades out what plays, within half a second
  for (int i = 0; i < 25; ++i) Render(m);
  EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(AudioMixer, ASoundStillBeingMadeIsSilentAndItsBedWaitsForIt) {
  AudioMixer m(kRate);
  // Reserve gives out an id before the samples exist, so the sound can already be found, played or
  // set as a bed.
  SoundId hit = m.Reserve("hit", AudioBus::Effects);
  SoundId bed = m.Reserve("bed", AudioBus::Music);
  EXPECT_FALSE(m.Ready(hit));
  EXPECT_EQ(m.Find("bed"), bed);
  m.Play(hit);
  m.SetBed(bed, 0.1f);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Peak(Render(m)), 0.f);
  EXPECT_TRUE(m.LastStarted().empty()) << "a play of a sound not made is dropped";
  EXPECT_EQ(m.ActiveVoices(), 1) << "the bed waits";

  m.Fill(bed, AudioMixer::Hold(Tone(1)));
  m.Fill(hit, AudioMixer::Hold(Tone(0.5f)));
  EXPECT_TRUE(m.Ready(bed));
  // The bed starts from its start and fades in as if it had just been set.
  const auto first = Render(m, kRate / 100);
  // These 80 frames are the first tenth of the 0.1 s fade. Had the fade run on while the bed
  // waited, the tone would already be near 0.18 here.
  EXPECT_LT(Peak(first), 0.05f);
  for (int i = 0; i < 10; ++i) Render(m);
  EXPECT_GT(Peak(Render(m)), 0.15f);
  m.Play(hit);
  Render(m);
  EXPECT_EQ(m.LastStarted().size(), 1u);
}

TEST(AudioMixer, AStretchedSoundPlaysTheLineBetweenItsSamples) {
  AudioMixer m(kRate);
  // The last argument is the stretch: each sample lasts two output frames, so three samples make
  // six frames.
  SoundId slow = m.Reserve("slow", AudioBus::Effects, 2);
  m.Fill(slow, AudioMixer::Hold({0, 0.5f, -0.5f}));
  EXPECT_DOUBLE_EQ(m.Seconds(slow), 6.0 / kRate);
  m.Play(slow, 1, -1);
  auto out = Render(m, 8);
  // Every second value is the midpoint of its neighbours, such as (0 + 0.5) / 2 = 0.25, and the
  // last sample runs down to silence through -0.25.
  const std::vector<float> heard = {0, 0.25f, 0.5f, 0, -0.5f, -0.25f, 0, 0};
  for (std::size_t i = 0; i < heard.size(); ++i) EXPECT_NEAR(out[2 * i], heard[i], 1e-4f) << i;
}

TEST(AudioMixer, TheMixGainOfABusScalesItAlone) {
  AudioMixer m(kRate);
  SoundId hit = m.Add("hit", Tone(0.5f, 0.2f), AudioBus::Effects);
  SoundId bed = m.Add("bed", Tone(0.5f, 0.2f), AudioBus::Music);
  // Unlike the volumes, which stop at one, the gain of a bus can raise its level.
  m.SetBusGain(AudioBus::Music, 2);
  m.SetBusGain(AudioBus::Effects, -1);  // ignored
  m.SetBed(bed, 0);
  Render(m);
  const float music = Peak(Render(m));
  // The bed has to be gone before the effect is measured, or both would be in the peak.
  m.SetBed(kNoSound, 0);
  Render(m);
  m.Play(hit, 1, 0);
  const float effects = Peak(Render(m));
  EXPECT_NEAR(music, 2 * effects, 0.01f);
}

TEST(AudioMixer, ASoundIsHeardAsItWasAddedToSixteenBits) {
  // Played hard left at full gain, the left channel is the sound itself.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One step of 16 bits is about 3.05e-5, so 1e-5 rounds to silence and -3e-5 to one step. The NaN
  // becomes 0 and does not spread to its neighbours.
  const std::vector<float> added = {0, 0.5f, -0.5f, 0.8f, -0.8f, 1e-5f, -3e-5f, 0.123456f, nan, 0.25f};
  const std::vector<float> heard = {0, 0.5f, -0.5f, 0.8f, -0.8f, 0, -3e-5f, 0.123456f, 0, 0.25f};
  AudioMixer m(kRate);
  SoundId s = m.Add("s", added, AudioBus::Effects);
  EXPECT_DOUBLE_EQ(m.Seconds(s), static_cast<double>(added.size()) / kRate);
  m.Play(s, 1, -1);
  auto out = Render(m, added.size());
  for (std::size_t i = 0; i < added.size(); ++i) {
    SCOPED_TRACE(i);
    // Half a step is the most that rounding to nearest can be off; cutting -3e-5 down to 0 would
    // miss by nearly a whole step.
    EXPECT_NEAR(out[2 * i], heard[i], 0.5f / 32767);
    EXPECT_NEAR(out[2 * i + 1], 0, 1e-6f);
  }
}

}  // namespace
}  // namespace hg
