/*
 * Renders recipes to mono float samples. Render makes a sound from its layers, or hands it to
 * RenderScored if it has a score; RenderTheme plays the theme's parts. These three size a silent
 * buffer, let AddLayer mix voices into it, and clamp to [-1, 1] only once the voices are summed.
 * Loops are made seamless before that clamp, by a cross-fade or by adding the ringing end onto the
 * start. Noise is seeded from the recipe or from a fixed start, so the same input gives the same
 * samples.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio/ScoreComposer.h"

namespace hg {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

// A small deterministic noise source, so a recipe always sounds the same.
struct Noise {
  std::uint32_t state;
  // The state wraps at 32 bits, as unsigned arithmetic does. Its top 24 bits, which a float holds
  // exactly, are divided by 2^23 and shifted down, so the result lies in [-1, 1).
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.f - 1.f;
  }
};

// The level at `t` seconds into the layer. `hold` is passed apart from the layer because callers
// may lengthen it. The strict comparisons also guard the divisions: a stage of length 0 is never
// entered. With a punch of 0.5 the hold starts at 1.5 and has sunk to 1.25 halfway; the release is
// squared, so halfway through it the level is 0.25.
float Envelope(const SoundLayer& l, float hold, float t) {
  if (t < l.attack) return t / l.attack;
  t -= l.attack;
  if (t < hold) return 1 + l.punch * (1 - t / hold);
  t -= hold;
  if (t < l.release) {
    float x = 1 - t / l.release;
    return x * x;
  }
  return 0;
}

}  // namespace

// Adds one voice to what `out` already holds, from `offset` plus the layer's delay. The pitch
// comes from `frequency`, not from the layer's own, so one instrument can play many notes.
// `extraHold` lengthens the full level only, leaving attack and release as authored. What falls
// past the end of `out` is cut off, so the caller must leave room for the ring.
void SoundSynth::AddLayer(const SoundLayer& l, float frequency, float gain, std::uint32_t seed, int sampleRate,
                          float extraHold, std::vector<float>& out, std::size_t offset) {
  const float sr = static_cast<float>(sampleRate);
  const float hold = l.hold + extraHold;
  const float length = l.attack + hold + l.release;
  const std::size_t start = offset + static_cast<std::size_t>(std::lround(l.delay * sr));
  const std::size_t count = static_cast<std::size_t>(std::lround(length * sr));
  if (start >= out.size()) return;
  const std::size_t end = std::min(out.size(), start + count);
  // The slide is a ratio raised to the part of the layer gone by, so equal times cover equal
  // musical intervals: from 440 to 220 Hz the ratio is 0.5, and halfway the pitch is about 311 Hz,
  // not 330.
  const float slide = l.slideTo > 0 && frequency > 0 ? l.slideTo / frequency : 1.f;
  // With no lowpass the coefficient is 1, and the filter below passes each sample unchanged; with
  // no highpass it is 0, and that filter is skipped.
  const float lpA = l.lowpass > 0 ? 1 - std::exp(-kTwoPi * l.lowpass / sr) : 1.f;
  const float hpA = l.highpass > 0 ? 1 - std::exp(-kTwoPi * l.highpass / sr) : 0.f;
  enum class Wave { Sine, Square, Saw, Triangle, Noise };
  const Wave wave = l.wave == "noise"      ? Wave::Noise
                    : l.wave == "square"   ? Wave::Square
                    : l.wave == "saw"      ? Wave::Saw
                    : l.wave == "triangle" ? Wave::Triangle
                                           : Wave::Sine;
  Noise noise{seed | 1u};
  float phase = 0, held = noise.Next(), low = 0, highState = 0;
  for (std::size_t i = start; i < end; ++i) {
    const float t = static_cast<float>(i - start) / sr;
    float f = frequency * (slide == 1.f ? 1.f : std::pow(slide, t / length));
    if (l.vibratoDepth > 0) f *= std::exp2(l.vibratoDepth / 12.f * std::sin(kTwoPi * l.vibratoRate * t));
    const float step = f / sr;
    float x = 0;
    switch (wave) {
      case Wave::Noise:
        // Zero frequency is white noise; otherwise a new value every period.
        if (f <= 0 || phase + step >= 1) held = noise.Next();
        x = held;
        break;
      case Wave::Square: x = phase < l.duty ? 1.f : -1.f; break;
      case Wave::Saw: x = 2 * phase - 1; break;
      case Wave::Triangle: x = phase < 0.5f ? 4 * phase - 1 : 3 - 4 * phase; break;
      case Wave::Sine: x = std::sin(kTwoPi * phase); break;
    }
    // The phase counts periods and is kept in [0, 1). Adding a step per sample, rather than
    // working it out from the time, keeps the wave unbroken while slide and vibrato change the
    // pitch. Taking off the floor also copes with a step above 1.
    phase += step;
    phase -= std::floor(phase);
    low += lpA * (x - low);
    x = low;
    if (hpA > 0) {
      // This state follows the slow part of the signal, and taking it away leaves the fast part.
      highState += hpA * (x - highState);
      x -= highState;
    }
    float amp = Envelope(l, hold, t) * l.volume * gain;
    // Tremolo only lowers the level: a depth of 0.4 swings it between 1 and 0.6.
    if (l.tremoloDepth > 0) amp *= 1 - l.tremoloDepth * (0.5f + 0.5f * std::sin(kTwoPi * l.tremoloRate * t));
    out[i] += x * amp;
  }
}

std::vector<float> SoundSynth::Render(const SoundRecipe& recipe, int sampleRate) {
  if (recipe.score.Present()) return RenderScored(recipe, sampleRate);
  const float sr = static_cast<float>(sampleRate);
  const std::size_t length = static_cast<std::size_t>(std::lround(recipe.Length() * sr));
  // A loop is rendered a little longer; the overrun is faded into its start.
  const std::size_t fade = recipe.loop ? std::min<std::size_t>(length / 4, sampleRate / 2) : 0;
  std::vector<float> out(length + fade, 0.f);
  const std::uint32_t seed = recipe.Seed();
  for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
    // Holding the layers longer by the fade keeps them sounding through the overrun, so there is
    // something to fade from. The seeds are spaced apart so that noise layers don't run through
    // the same values together.
    AddLayer(recipe.layers[i], recipe.layers[i].frequency, recipe.volume, seed + static_cast<std::uint32_t>(i) * 7919u,
             sampleRate, static_cast<float>(fade) / sr, out, 0);
  }
  for (std::size_t i = 0; i < fade; ++i) {
    // At the first sample the weight is 0, so the loop starts with the sample that would have
    // followed its last one; by the end of the fade it is back to the normal start.
    float w = static_cast<float>(i) / static_cast<float>(fade);
    out[i] = out[i] * w + out[length + i] * (1 - w);
  }
  out.resize(length);
  for (float& s : out) s = std::clamp(s, -1.f, 1.f);
  return out;
}

std::vector<float> SoundSynth::RenderScored(const SoundRecipe& recipe, int sampleRate) {
  const float sr = static_cast<float>(sampleRate);
  const ScoreRecipe& score = recipe.score;
  const ScorePiece piece = ScoreComposer::Compose(score, recipe.Seed());
  const auto length = static_cast<std::size_t>(std::lround(piece.seconds * sampleRate));
  if (length == 0) return {};
  // Notes ringing past the end go on into the start: the loop is the piece
  // played round and round, so its seam is as smooth as any bar line.
  float tail = 0;
  for (const SoundLayer* l : {&score.lead, &score.pad, &score.bass}) tail = std::max(tail, l->End());
  for (const SoundLayer& l : score.calls) tail = std::max(tail, l.End());
  std::vector<float> out(length + static_cast<std::size_t>(std::lround(tail * sr)) + 1, 0.f);
  std::uint32_t seed = recipe.Seed();
  for (const ScoreNote& n : piece.notes) {
    const auto offset = static_cast<std::size_t>(std::lround(n.start * sampleRate));
    ++seed;
    if (n.voice == ScoreNote::Voice::Call) {
      // For a call the note's pitch is a factor, not Hz. It scales both ends of the slide on a
      // copy, so the call keeps its shape and the recipe stays as it was.
      SoundLayer call = score.calls[static_cast<std::size_t>(n.call)];
      call.frequency *= n.pitch;
      call.slideTo *= n.pitch;
      AddLayer(call, call.frequency, recipe.volume * n.gain, seed, sampleRate, 0, out, offset);
      continue;
    }
    const SoundLayer& instrument = n.voice == ScoreNote::Voice::Lead  ? score.lead
                                   : n.voice == ScoreNote::Voice::Pad ? score.pad
                                                                      : score.bass;
    // The attack and hold together fill the note's length and the release rings on after it: a 2 s
    // note with an attack of 0.005 and a hold of 0.05 gets 1.945 s more. A note shorter than the
    // two still plays them whole.
    const float held = std::max(0.f, static_cast<float>(n.length) - instrument.attack - instrument.hold);
    AddLayer(instrument, n.pitch, recipe.volume * n.gain, seed, sampleRate, held, out, offset);
  }
  for (std::size_t i = length; i < out.size(); ++i) out[i - length] += out[i];
  out.resize(length);

  // The drone under it is held the whole piece and cross-faded round its end.
  if (!recipe.layers.empty()) {
    const std::size_t fade = std::min<std::size_t>(length / 4, static_cast<std::size_t>(sampleRate));
    std::vector<float> drone(length + fade, 0.f);
    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
      const SoundLayer& l = recipe.layers[i];
      // Stretches each layer to end with the drone's buffer: in a 60 s piece with a 1 s fade, a
      // layer that ends at 6 s is held 55 s longer.
      const float extra = std::max(0.f, static_cast<float>(drone.size()) / sr - l.End());
      AddLayer(l, l.frequency, recipe.volume, recipe.Seed() + static_cast<std::uint32_t>(i) * 7919u, sampleRate, extra,
               drone, 0);
    }
    for (std::size_t i = 0; i < fade; ++i) {
      const float w = static_cast<float>(i) / static_cast<float>(fade);
      drone[i] = drone[i] * w + drone[length + i] * (1 - w);
    }
    for (std::size_t i = 0; i < length; ++i) out[i] += drone[i];
  }
  for (float& s : out) s = std::clamp(s, -1.f, 1.f);
  return out;
}

std::vector<float> SoundSynth::RenderTheme(const ThemeRecipe& theme, int sampleRate) {
  const float sr = static_cast<float>(sampleRate);
  // A first pass finds the longest part, with the ring of its last note, so the buffer is big
  // enough before a note is mixed. Eight notes at 0.5 s and an instrument of 0.155 s need 4.155 s.
  std::size_t length = 0;
  for (const ThemePart& part : theme.parts) {
    auto notes = ThemePart::ParseNotes(part.notes);
    if (!notes) continue;
    float seconds = static_cast<float>(notes.Value().size()) * theme.beat + part.instrument.End();
    length = std::max(length, static_cast<std::size_t>(std::lround(seconds * sr)));
  }
  std::vector<float> out(length, 0.f);
  std::uint32_t seed = 1;
  for (const ThemePart& part : theme.parts) {
    auto notes = ThemePart::ParseNotes(part.notes);
    if (!notes) continue;
    for (std::size_t n = 0; n < notes.Value().size(); ++n) {
      float pitch = notes.Value()[n];
      // A rest adds nothing but still takes its beat, since the offset comes from the index. It
      // doesn't advance the seed.
      if (pitch <= 0) continue;
      auto offset = static_cast<std::size_t>(std::lround(static_cast<float>(n) * theme.beat * sr));
      AddLayer(part.instrument, pitch, theme.volume, seed++, sampleRate, 0, out, offset);
    }
  }
  for (float& s : out) s = std::clamp(s, -1.f, 1.f);
  return out;
}

}  // namespace hg
