#pragma once
// Builds tweens that play one after another, then a completion callback:
//
//   Sequence(scene)
//       .Append(Tween::MoveTo(cam, stop, 1.5f))
//       .AppendInterval(2)
//       .OnComplete(*this, [this] { ShowHint(); })
//       .Play();
//
// The sequence ends without its callback when a step's target is gone by the
// time that step plays.
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Liveness.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace hg {

class Component;
class Scene;
class TweenSystem;

class Sequence {
 public:
  /// A sequence that will play on `scene`'s tween system.
  explicit Sequence(Scene& scene);

  /// Adds `tween` after the steps added so far.
  Sequence& Append(Tween tween);
  /// Adds a pause of `seconds`.
  Sequence& AppendInterval(float seconds);
  /// Runs `fn` when the last step ends, only while `owner` lives.
  Sequence& OnComplete(const Component& owner, std::function<void()> fn);
  /// The same with the liveness token of any owner.
  Sequence& OnComplete(std::weak_ptr<LifeToken> owner, std::function<void()> fn);
  /// Total seconds of game time of the steps added so far.
  float Duration() const;
  /// Starts playing from the current game time; a sequence plays once (a
  /// second call is a bug and returns an empty handle).
  TweenHandle Play();

 private:
  TweenSystem& system_;
  std::vector<Tween> steps_;
  std::function<void()> onComplete_;
  std::weak_ptr<LifeToken> owner_;
  bool hasOwner_ = false;
  bool played_ = false;
};

}  // namespace hg
