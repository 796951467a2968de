#pragma once
// The playing state of one tween or sequence, owned by the tween system and
// watched by handles. Internal to the tween library.
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Liveness.h"
#include "platform/tween/Tween.h"

namespace hg {

/// What a handle can learn of a tween; outlives the tween's playing state.
struct TweenStatus {
  bool finished = false;   // completed or killed
  bool completed = false;  // reached the end of its last step
};

struct TweenState {
  std::shared_ptr<TweenStatus> status = std::make_shared<TweenStatus>();
  std::vector<Tween> steps;      // played one after another
  double startTime = 0;          // scaled game time when playing began
  size_t current = 0;            // the step playing now
  double stepStart = 0;          // seconds after startTime at which `current` began
  bool begun = false;            // whether `current` has begun
  Tween::Writer writer;          // of `current` once begun, unless it is a turn
  Tween::Turn turn;              // of `current` once begun, when it is a turn
  std::function<void()> onComplete;
  std::weak_ptr<LifeToken> owner;  // the callback runs only while it lives
  bool hasOwner = false;
};

}  // namespace hg
