#pragma once
// The primary pointer (the first touch or the primary mouse button) as the
// game reads it during a frame.
//
// Contract between host and game:
// - The host reports what happened with Press, Move and Release, called
//   between frames (a call made during a frame counts as made after it).
// - Everything the host reported before frame N becomes visible in frame N,
//   during all of its steps (Start, FixedUpdate, Update, systems, Routines),
//   with one exception: a frame shows at most one edge. A press and its
//   release reported before the same frame are spread over two frames (down
//   in one, up in the next), so code that looks for the press first and the
//   release later sees both; moves reported after a held-back edge wait with
//   it, so positions stay in order.
// - GetDown() is true in exactly the frame the press becomes visible, GetUp()
//   in exactly the frame the release becomes visible; both are false again
//   in the next frame. Held() is true from the down frame up to, not
//   including, the up frame.
// - A press the window's user interface took is flagged TakenByUi; its edges
//   are reported as usual and game code ignores them. Every press made while
//   a modal screen is open (UiModal.h) is flagged so.
#include <deque>

#include "platform/scene/Math.h"
#include "platform/scene/SceneSystem.h"

namespace hg {

class Scene;

class Pointer : public SceneSystem {
 public:
  explicit Pointer(Scene& scene) : scene_(scene) {}
  /// The scene's pointer, added on first use.
  static Pointer& Of(Scene& scene);

  // Host side. Positions are screen pixels, (0, 0) bottom-left, y up; a
  // non-finite position is dropped with a warning (a release then happens at
  // the last known position, so the button never sticks).
  /// The primary button went down at `position` (a press while already down moves only).
  void Press(Vec2 position, bool takenByUi = false);
  /// The pointer moved to `position`.
  void Move(Vec2 position);
  /// The primary button went up at `position` (a release while up moves only).
  void Release(Vec2 position);
  /// Flags the most recent press (still waiting or current) as taken by the UI.
  void SetTakenByUi(bool taken);

  // Game side, valid during a frame's steps.
  /// The primary button went down this frame.
  bool GetDown() const;
  /// The primary button is down this frame (including the down frame).
  bool Held() const;
  /// The primary button went up this frame.
  bool GetUp() const;
  /// Current position in screen pixels, y up.
  Vec2 Position() const;
  /// The current (or just released) press was taken by the UI.
  bool TakenByUi() const;

 private:
  enum class Kind { Press, Move, Release };
  struct Event {
    Kind kind;
    Vec2 position;
    bool takenByUi;
    long long frame;  // scene frame counter when reported; visible from frame + 1
  };
  void Queue(Kind kind, Vec2 position, bool takenByUi);
  /// Applies reported events to every frame up to the current one.
  void Sync() const;
  void ApplyFrame(long long frame) const;

  Scene& scene_;
  // Reported, not yet visible. The game side catches up lazily, so the
  // queries are const and the state they read is mutable.
  mutable std::deque<Event> pending_;
  bool pendingHeld_ = false;  // button state once everything pending is applied
  mutable long long appliedFrame_ = 0;
  mutable long long downFrame_ = -1;
  mutable long long upFrame_ = -1;
  mutable bool held_ = false;
  mutable bool takenByUi_ = false;
  mutable Vec2 position_;
};

}  // namespace hg
