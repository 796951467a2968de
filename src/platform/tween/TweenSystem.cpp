#include "platform/tween/TweenSystem.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/tween/TweenState.h"

namespace hg {
namespace {
// Game time is summed from float frame steps; a tween meant to end on a frame
// boundary must not slip a frame through rounding (same slack as Routines).
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

TweenSystem& TweenSystem::Of(Scene& scene) {
  if (TweenSystem* s = scene.GetSystem<TweenSystem>()) return *s;
  return scene.AddSystem(std::make_unique<TweenSystem>(scene));
}

TweenSystem::~TweenSystem() {
  // Handles outlive the scene; what never finished was stopped, not completed.
  for (auto& s : tweens_) s->status->finished = true;
}

TweenHandle TweenSystem::Play(Tween tween) {
  auto state = std::make_shared<TweenState>();
  state->steps.push_back(std::move(tween));
  return Start(std::move(state));
}

TweenHandle TweenSystem::MoveTo(SceneObject& object, Vec3 target, float seconds, Ease ease) {
  return Play(Tween::MoveTo(object, target, seconds, ease));
}

TweenHandle TweenSystem::MoveYTo(SceneObject& object, float targetY, float seconds, Ease ease) {
  return Play(Tween::MoveYTo(object, targetY, seconds, ease));
}

TweenHandle TweenSystem::LookAtY(SceneObject& object, Vec3 target, float seconds, Ease ease) {
  return Play(Tween::LookAtY(object, target, seconds, ease));
}

TweenHandle TweenSystem::FieldOfViewTo(ViewCamera& camera, float degrees, float seconds, Ease ease) {
  return Play(Tween::FieldOfViewTo(camera, degrees, seconds, ease));
}

TweenHandle TweenSystem::Start(std::shared_ptr<TweenState> state) {
  state->startTime = scene_.Time().time;
  tweens_.push_back(state);
  return TweenHandle(state->status);
}

size_t TweenSystem::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->status->finished; }));
}

void TweenSystem::FrameStep(Scene& scene, float /*dt*/) {
  // Elapsed time is measured on the scene's scaled clock rather than summed
  // from frame deltas, so a tween lasts exactly its duration of game time.
  double now = scene.Time().time;
  // Index loop over the tweens present now: completion callbacks may start
  // new tweens (they begin next frame) or kill others.
  size_t n = tweens_.size();
  MarkOverwritten(n);
  for (size_t i = 0; i < n; ++i) {
    // A callback may start tweens, which may move the list but not the
    // states; none leaves the list before the loop is over.
    TweenState* s = tweens_[i].get();
    if (!s->status->finished) Advance(*s, now, !overwritten_[i]);
  }
  std::erase_if(tweens_, [](const auto& s) { return s->status->finished; });
}

void TweenSystem::MarkOverwritten(size_t n) {
  // A tower's head starts a turn at every physics step and lets the older
  // ones run out, so dozens of turns of one object each write its rotation
  // every frame and only the last write counts. Walking back from the last
  // tween: a turn under way with no callback is overwritten when a later
  // turn of the same object writes too and nothing in between reads the
  // object: tweens yet to begin (they read their target) or with callbacks
  // (they may read anything) read everything, and a turn of an object below
  // this one reads its parents' rotation.
  //
  // An overwritten turn is also superseded, and leaves at once, when its
  // overwriter lasts at least as long: having started no earlier, it is
  // still writing in every later frame this one would write in, and what
  // lies between them now stays plain turns of objects not below (newer
  // tweens go after both). Neither may be watched through a handle: one
  // could kill the overwriter early or ask after this one.
  overwritten_.assign(n, 0);
  laterTurn_.clear();
  auto find = [&](const SceneObject* o) -> LaterTurn* {
    for (LaterTurn& later : laterTurn_) {
      if (later.object == o) return &later;
    }
    return nullptr;
  };
  for (size_t i = n; i-- > 0;) {
    const TweenState& s = *tweens_[i];
    if (s.status->finished) continue;
    const bool single = s.steps.size() == 1 && s.current == 0;
    SceneObject* turned = single ? s.steps[0].TurnedObject() : nullptr;
    const bool plainTurn = turned && s.begun && !s.onComplete;
    if (!plainTurn) {
      laterTurn_.clear();
      continue;
    }
    if (!s.steps[0].TargetAlive()) continue;  // ends quietly: neither writes nor reads
    if (LaterTurn* later = find(turned)) {
      if (later->writes) {
        overwritten_[i] = 1;
        const TweenState& over = *tweens_[later->index];
        const bool unwatched = s.status.use_count() == 1 && over.status.use_count() == 1;
        if (unwatched && over.steps[0].Duration() >= s.steps[0].Duration()) {
          s.status->finished = true;  // the overwriter stays the later turn of this object
          continue;
        }
      }
      *later = {turned, true, i};
    } else {
      laterTurn_.push_back({turned, true, i});
    }
    for (SceneObject* up = turned->Node().Parent(); up; up = up->Node().Parent()) {
      if (LaterTurn* later = find(up)) later->writes = false;
    }
  }
}

void TweenSystem::Advance(TweenState& s, double now, bool write) {
  double elapsed = now - s.startTime;
  while (s.current < s.steps.size()) {
    const Tween& step = s.steps[s.current];
    if (!step.TargetAlive()) {
      s.status->finished = true;  // the target is gone: end quietly, no callback
      return;
    }
    // A turn is played from its two rotations rather than through a writer:
    // the same arithmetic without a function object for every turn.
    SceneObject* turned = step.TurnedObject();
    if (!s.begun) {
      if (turned) {
        s.turn = step.BeginTurn();
      } else {
        s.writer = step.Begin();
      }
      s.begun = true;
    }
    auto writeAt = [&](float e) {
      if (turned) {
        Tween::WriteTurn(*turned, s.turn, e);
      } else {
        s.writer(e);
      }
    };
    double local = elapsed - s.stepStart;
    double duration = step.Duration();
    if (local + kTimeEpsilon < duration) {
      if (write) writeAt(EaseValue(step.GetEase(), static_cast<float>(local / duration)));
      return;
    }
    if (write) writeAt(1.f);
    // The next step begins where this one ended, not at the frame boundary,
    // so a sequence lasts the sum of its steps.
    s.stepStart += duration;
    s.writer = nullptr;
    s.begun = false;
    ++s.current;
  }
  s.status->finished = true;
  s.status->completed = true;
  if (s.onComplete && (!s.hasOwner || !s.owner.expired())) {
    auto fn = s.onComplete;  // the callback may kill or start tweens
    fn();
  }
}

}  // namespace hg
