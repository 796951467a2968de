#pragma once
// When the window's next frame begins and whether it is drawn. Frames are
// held to a rate (60 or 30 a second, the player's choice) when the driver
// does not pace them, and a game paused in the menu with nothing moving is
// drawn only on input, and once every two seconds to keep the picture fresh. Times are seconds on any
// steady clock; the host sleeps and draws as told.
namespace hg {

class FramePacer {
 public:
  /// Frames drawn a second while idle: a frame of a phone-sized window costs
  /// the software driver tens of milliseconds on two cores.
  static constexpr double kIdleHz = 0.5;
  /// Seconds after the last input (or the pause) before a paused game counts as idle.
  static constexpr double kSettleSeconds = 1;

  /// Frames a second to hold to (30 or 60); 0 leaves frames unpaced.
  void SetRate(int hz) { hz_ = hz; }
  int Rate() const { return hz_; }

  /// A frame begins at `now`: `paused` (the game's time stands still) and
  /// `activity` (input, a resize or the window exposed since the last frame).
  /// Returns whether the frame is drawn.
  bool Begin(double now, bool paused, bool activity);
  /// Whether the game is idle: paused, with no activity for kSettleSeconds.
  bool Idle() const { return idle_; }
  /// When the next frame should begin, after one that began at `start` and
  /// ended at `now` (never before `now`; `now` itself when unpaced).
  double NextStart(double start, double now) const;

 private:
  int hz_ = 60;
  bool idle_ = false;
  bool wasPaused_ = false;
  double lastActivity_ = -1e300;
  double lastDrawn_ = -1e300;
};

}  // namespace hg
