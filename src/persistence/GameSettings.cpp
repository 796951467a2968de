/*
 * Lists the settings' fields under the names they are stored by, and brings values that do not fit
 * back into range.
 */
#include "persistence/GameSettings.h"

#include <algorithm>
#include <cmath>

namespace hg {

void GameSettings::VisitFields(FieldVisitor& v) {
  v.Field("MasterVolume", MasterVolume);
  v.Field("EffectsVolume", EffectsVolume);
  v.Field("MusicVolume", MusicVolume);
  v.Field("Mute", Mute);
  v.Field("Theme", Theme);
  v.Field("Vibration", Vibration);
  v.Field("UiScale", UiScale);
  v.Field("Fullscreen", Fullscreen);
  v.Field("ReduceMotion", ReduceMotion);
  v.Field("Quality", Quality);
  v.Field("ShareStatistics", ShareStatistics);
  v.Field("StatisticsAsked", StatisticsAsked);
  v.Field("FrameRate", FrameRate);
}

std::vector<std::string> GameSettings::Clamp() {
  const GameSettings defaults;
  std::vector<std::string> changed;
  auto clamp = [&](const char* name, float& value, float fallback, float lo, float hi) {
    // Infinity and NaN both take the default, as std::clamp would hand a NaN straight back. Finite
    // values move to the nearer bound: a volume of 1.4 becomes 1, one of -0.2 becomes 0.
    float wanted = std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
    // NaN is unequal to everything, so it is replaced and its field reported.
    if (wanted != value) {
      value = wanted;
      changed.emplace_back(name);
    }
  };
  clamp("MasterVolume", MasterVolume, defaults.MasterVolume, 0, 1);
  clamp("EffectsVolume", EffectsVolume, defaults.EffectsVolume, 0, 1);
  clamp("MusicVolume", MusicVolume, defaults.MusicVolume, 0, 1);
  clamp("UiScale", UiScale, defaults.UiScale, kMinUiScale, kMaxUiScale);
  // The match is exact, capitals included: "High" falls back to "auto".
  if (Quality != "auto" && Quality != "low" && Quality != "medium" && Quality != "high") {
    Quality = defaults.Quality;
    changed.emplace_back("Quality");
  }
  // Only the two rates the menu offers; anything else is the default.
  if (FrameRate != 30 && FrameRate != 60) {
    FrameRate = defaults.FrameRate;
    changed.emplace_back("FrameRate");
  }
  return changed;
}

}  // namespace hg
