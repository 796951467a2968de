#pragma once
// Plays the scene's tweens. Once per frame, after the components' Update, it
// sets every playing tween to its value at the current scaled game time, in
// the order the tweens were started (a later tween on the same value wins).
// Time scale 0 holds every tween where it is. Tweens keep playing on inactive
// objects; a tween whose target has been destroyed ends there, without its
// completion callback. A turn (LookAtY, no callback, no handle kept) ends
// early, unseen, once a later turn of the same object that lasts at least as
// long covers all its writes: nothing in the frames changes, but it no longer
// counts as playing. (It assumes nothing is moved under the turning object
// while they both play.)
#include <memory>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/SceneSystem.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace hg {

class Scene;
class SceneObject;
class ViewCamera;
struct TweenState;

class TweenSystem : public SceneSystem {
 public:
  explicit TweenSystem(Scene& scene) : scene_(scene) {}
  /// Tweens still playing end without their callbacks.
  ~TweenSystem() override;
  /// The scene's tween system, added on first use.
  static TweenSystem& Of(Scene& scene);

  /// Starts playing `tween` from the current game time.
  TweenHandle Play(Tween tween);

  // Shorthands for Play(Tween::...); see Tween for each one's contract.
  TweenHandle MoveTo(SceneObject& object, Vec3 target, float seconds, Ease ease = Ease::Default);
  TweenHandle MoveYTo(SceneObject& object, float targetY, float seconds, Ease ease = Ease::Default);
  TweenHandle LookAtY(SceneObject& object, Vec3 target, float seconds, Ease ease = Ease::Default);
  TweenHandle FieldOfViewTo(ViewCamera& camera, float degrees, float seconds, Ease ease = Ease::Default);
  template <ColouredComponent C>
  TweenHandle FadeAlpha(C& target, float alpha, float seconds, Ease ease = Ease::Linear) {
    return Play(Tween::FadeAlpha(target, alpha, seconds, ease));
  }

  /// Tweens and sequences still playing.
  size_t ActiveCount() const;

  void FrameStep(Scene& scene, float dt) override;

 private:
  friend class Sequence;
  TweenHandle Start(std::shared_ptr<TweenState> state);
  void Advance(TweenState& s, double now, bool write);
  /// Per tween playing now: whether a later one this frame overwrites its
  /// write before anything reads it; ends the overwritten turns whose every
  /// later write would be overwritten too.
  void MarkOverwritten(size_t n);

  Scene& scene_;
  std::vector<std::shared_ptr<TweenState>> tweens_;  // in start order
  std::vector<char> overwritten_;                     // per tween, this frame (see MarkOverwritten)
  /// Per turned object, walking back: the nearest later turn of it and
  /// whether that one's write stands unread until it (see MarkOverwritten).
  struct LaterTurn {
    const SceneObject* object;
    bool writes;
    size_t index;
  };
  std::vector<LaterTurn> laterTurn_;
};

}  // namespace hg
