/*
 * Gathers steps and a callback in the builder, then Play moves them into one shared playing state
 * and hands that to the scene's tween system, which it finds or adds at construction.
 */
#include "platform/tween/Sequence.h"

#include <cassert>

#include "platform/scene/Component.h"
#include "platform/tween/TweenState.h"
#include "platform/tween/TweenSystem.h"

namespace hg {

Sequence::Sequence(Scene& scene) : system_(TweenSystem::Of(scene)) {}

Sequence& Sequence::Append(Tween tween) {
  steps_.push_back(std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) { return Append(Tween::Interval(seconds)); }

Sequence& Sequence::OnComplete(const Component& owner, std::function<void()> fn) {
  return OnComplete(owner.WeakToken(), std::move(fn));
}

Sequence& Sequence::OnComplete(std::weak_ptr<LifeToken> owner, std::function<void()> fn) {
  owner_ = std::move(owner);
  // Recorded apart from the token, because an expired or empty token alone could not tell an owner
  // that is gone (callback skipped) from no owner at all (callback runs).
  hasOwner_ = true;
  onComplete_ = std::move(fn);
  return *this;
}

float Sequence::Duration() const {
  float total = 0;
  for (const Tween& t : steps_) total += t.Duration();
  return total;
}

TweenHandle Sequence::Play() {
  if (played_) {
    assert(false && "a Sequence plays once; build a new one to play again");
    return {};
  }
  played_ = true;
  auto state = std::make_shared<TweenState>();
  state->steps = std::move(steps_);
  state->onComplete = std::move(onComplete_);
  state->owner = std::move(owner_);
  state->hasOwner = hasOwner_;
  return system_.Start(std::move(state));
}

}  // namespace hg
