/*
 * Merges mouse and touch into one stream of presses, moves and releases. Whichever source presses
 * first holds the pointer in source_ until its own release or Cancel, and the other source's
 * events yield nothing meanwhile. Positions are scaled by the sizes SetWindow stored, so a resize
 * has to reach it before further events do.
 */
#include "platform/render/PointerMapper.h"

#include <cassert>

namespace hg {

void PointerMapper::SetWindow(Vec2 windowSize, Vec2 drawableSize) {
  assert(windowSize.x > 0 && windowSize.y > 0 && drawableSize.x > 0 && drawableSize.y > 0 &&
         "window sizes must be positive");
  window_ = windowSize;
  drawable_ = drawableSize;
}

Vec2 PointerMapper::ToPixels(Vec2 windowPos) const {
  // With a 1280x720 window and a 2560x1440 drawable, (100, 50) becomes (200, 1340).
  float sx = drawable_.x / window_.x, sy = drawable_.y / window_.y;
  return {windowPos.x * sx, drawable_.y - windowPos.y * sy};
}

std::optional<PointerMapper::Action> PointerMapper::MouseButton(int button, bool down, Vec2 windowPos) {
  if (button != 1) return std::nullopt;
  Vec2 p = ToPixels(windowPos);
  if (down) {
    if (source_ != Source::None) return std::nullopt;
    source_ = Source::Mouse;
    last_ = p;
    return Action{Action::Kind::Press, p};
  }
  // A button-up whose press was ignored is dropped too, so releases pair with presses.
  if (source_ != Source::Mouse) return std::nullopt;
  source_ = Source::None;
  last_ = p;
  return Action{Action::Kind::Release, p};
}

std::optional<PointerMapper::Action> PointerMapper::MouseMotion(Vec2 windowPos) {
  // While a finger drives the pointer, the mouse does not move it.
  if (source_ == Source::Finger) return std::nullopt;
  last_ = ToPixels(windowPos);
  return Action{Action::Kind::Move, last_};
}

std::optional<PointerMapper::Action> PointerMapper::Finger(FingerPhase phase, int64_t fingerId, Vec2 normalised) {
  Vec2 p = ToPixels({normalised.x * window_.x, normalised.y * window_.y});
  switch (phase) {
    case FingerPhase::Down:
      if (source_ != Source::None) return std::nullopt;
      source_ = Source::Finger;
      finger_ = fingerId;
      last_ = p;
      return Action{Action::Kind::Press, p};
    case FingerPhase::Motion:
      // finger_ keeps its old id after a release, so source_ has to be checked as well.
      if (source_ != Source::Finger || fingerId != finger_) return std::nullopt;
      last_ = p;
      return Action{Action::Kind::Move, p};
    case FingerPhase::Up:
      if (source_ != Source::Finger || fingerId != finger_) return std::nullopt;
      source_ = Source::None;
      last_ = p;
      return Action{Action::Kind::Release, p};
  }
  return std::nullopt;
}

std::optional<PointerMapper::Action> PointerMapper::Cancel() {
  if (source_ == Source::None) return std::nullopt;
  // Once this is cleared, the real button-up or finger lift arriving later yields no second
  // release.
  source_ = Source::None;
  return Action{Action::Kind::Release, last_};
}

}  // namespace hg
