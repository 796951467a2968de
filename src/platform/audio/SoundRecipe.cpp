#include "platform/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/ScoreComposer.h"

namespace hg {
namespace {
// Where take k (1 .. n-1) of n sits in [-1, 1]: evenly apart from each
// other and from the authored take at 0, on either side in turn.
float Spread(int k, int n) {
  const int perSide = std::max(1, n / 2);
  const int rung = (k + 1) / 2;
  return (k % 2 == 1 ? 1.f : -1.f) * static_cast<float>(rung) / static_cast<float>(perSide);
}
}  // namespace

float SoundRecipe::Length() const {
  if (score.Present()) return static_cast<float>(ScoreComposer::Compose(score, Seed()).seconds);
  float end = 0;
  for (const SoundLayer& l : layers) end = std::max(end, l.End());
  return end;
}

std::uint32_t SoundRecipe::Seed() const {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

std::string SoundRecipe::VariantName(int k) const { return k == 0 ? name : name + "~" + std::to_string(k); }

SoundRecipe SoundRecipe::Variant(int k) const {
  SoundRecipe r = *this;
  r.name = VariantName(k);
  r.variants = 1;
  if (k == 0) return r;
  // The filters and the level move in other orders than the pitch, so no
  // two takes share a colour.
  const int n = std::max(2, variants);
  const float pitch = std::exp2(pitchSpread * Spread(k, n) / 12);
  const float filter = 1 + filterSpread * Spread(n - k, n);
  r.volume = std::clamp(volume * (1 - volumeSpread * std::abs(Spread((k % (n - 1)) + 1, n))), 0.f, 1.f);
  for (SoundLayer& l : r.layers) {
    l.frequency *= pitch;
    l.slideTo *= pitch;
    l.lowpass *= filter;
    l.highpass *= filter;
  }
  return r;
}

void SoundRecipe::VisitFields(FieldVisitor& v) {
  v.Field("name", name);
  v.Field("bus", bus);
  v.Field("volume", volume);
  v.Field("placed", placed);
  v.Field("loop", loop);
  v.Field("on", on);
  v.Field("layers", layers);
  v.Field("variants", variants);
  v.Field("pitchSpread", pitchSpread);
  v.Field("filterSpread", filterSpread);
  v.Field("volumeSpread", volumeSpread);
  v.Field("score", score);
}

}  // namespace hg
