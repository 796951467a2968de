#pragma once
// The player's settings: sound levels, vibration, the size of the interface,
// fullscreen and reduced motion. They belong to the device, not to the village: they are
// stored under a key of their own and survive a reset of progress.
#include <string>
#include <vector>

#include "platform/scene/FieldVisitor.h"

namespace hg {

class GameSettings final : public Record {
 public:
  static constexpr float kMinUiScale = 0.5f, kMaxUiScale = 3.f;

  /// Volumes, 0 (silent) to 1 (full).
  float MasterVolume = 1;
  float EffectsVolume = 1;
  float MusicVolume = 0.7f;
  bool Mute = false;
  /// Whether the game's short theme plays.
  bool Theme = true;
  /// Whether the game vibrates the device.
  bool Vibration = true;
  /// The player's factor on the interface's size, kMinUiScale to kMaxUiScale.
  float UiScale = 1;
  /// Desktop only: the window covers the screen.
  bool Fullscreen = false;
  /// Less motion: the camera cuts instead of flying, badges and shakes stand still.
  bool ReduceMotion = false;
  /// What the picture spends on detail: "auto", "low", "medium" or "high".
  std::string Quality = "auto";
  /// Whether anonymous play statistics may be sent: no until the player says yes.
  bool ShareStatistics = false;
  /// Whether the player has answered the question (asked once, after the first run's tour).
  bool StatisticsAsked = false;
  /// Frames a second the window holds to when the display does not pace
  /// it: 60, or 30 to save the battery.
  int FrameRate = 60;

  void VisitFields(FieldVisitor& v) override;
  /// Brings every value into its range (a value that is not a number takes
  /// its default); returns the names of the fields that were changed.
  std::vector<std::string> Clamp();

  bool operator==(const GameSettings& o) const {
    return MasterVolume == o.MasterVolume && EffectsVolume == o.EffectsVolume && MusicVolume == o.MusicVolume &&
           Mute == o.Mute && Theme == o.Theme && Vibration == o.Vibration && UiScale == o.UiScale && Fullscreen == o.Fullscreen &&
           ReduceMotion == o.ReduceMotion && Quality == o.Quality &&
           ShareStatistics == o.ShareStatistics && StatisticsAsked == o.StatisticsAsked &&
           FrameRate == o.FrameRate;
  }
};

}  // namespace hg
