#pragma once
// Turns sound recipes into samples at start-up, as the classic effect
// generators do: oscillators or noise, envelopes, slides, filters.
#include <cstdint>
#include <vector>

#include "platform/audio/SoundRecipe.h"
#include "platform/audio/ThemeRecipe.h"

namespace hg {

class SoundSynth {
 public:
  /// Mono samples in [-1, 1] at `sampleRate` Hz, Length() seconds long; the
  /// same recipe always gives the same samples. A loop's end runs on
  /// seamlessly into its start; a scored bed plays its composed piece.
  static std::vector<float> Render(const SoundRecipe& recipe, int sampleRate);
  /// The theme's parts played together; notes that do not parse are rests
  /// (SoundBook rejects them when it is read).
  static std::vector<float> RenderTheme(const ThemeRecipe& theme, int sampleRate);

 private:
  static std::vector<float> RenderScored(const SoundRecipe& recipe, int sampleRate);
  /// Adds `layer` at `frequency` Hz times `gain` into `out` from sample
  /// `offset` on (the layer's own delay is added); `extraHold` lengthens it.
  static void AddLayer(const SoundLayer& layer, float frequency, float gain, std::uint32_t seed, int sampleRate,
                       float extraHold, std::vector<float>& out, std::size_t offset);
};

}  // namespace hg
