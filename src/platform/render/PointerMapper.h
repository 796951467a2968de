#pragma once
// Turns the window's mouse and touch events into the game's one primary
// pointer: the primary mouse button, or the first finger on a touch screen
// (further fingers are ignored until it lifts). Positions become drawable
// pixels with (0, 0) at the bottom-left and y up, so high-DPI windows map
// onto the same pixels the camera renders.
#include <cstdint>
#include <optional>

#include "platform/scene/Math.h"

namespace hg {

class PointerMapper {
 public:
  struct Action {
    enum class Kind { Press, Move, Release };
    Kind kind;
    /// Drawable pixels, y up.
    Vec2 position;
    bool operator==(const Action&) const = default;
  };
  enum class FingerPhase { Down, Motion, Up };

  /// Window size in screen coordinates and drawable size in pixels (both > 0).
  void SetWindow(Vec2 windowSize, Vec2 drawableSize);
  /// A mouse button event at `windowPos` (window coordinates, y down);
  /// only button 1 (primary) counts.
  std::optional<Action> MouseButton(int button, bool down, Vec2 windowPos);
  std::optional<Action> MouseMotion(Vec2 windowPos);
  /// A touch event; `normalised` is in [0, 1] over the window, y down.
  std::optional<Action> Finger(FingerPhase phase, int64_t fingerId, Vec2 normalised);
  /// The window lost the pointer (focus lost, hidden): a release where the
  /// pointer was last, when one is held, so the button never sticks.
  std::optional<Action> Cancel();

  /// Window coordinates (y down) to drawable pixels (y up).
  Vec2 ToPixels(Vec2 windowPos) const;
  bool Held() const { return source_ != Source::None; }

 private:
  enum class Source { None, Mouse, Finger };
  Vec2 window_{1280, 720};
  Vec2 drawable_{1280, 720};
  Source source_ = Source::None;
  int64_t finger_ = 0;
  Vec2 last_;
};

}  // namespace hg
