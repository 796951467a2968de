/*
 * Describes each kind of change in two stages: a factory captures the target and end value, and
 * the function it stores reads the start value when Begin calls it and returns the writer for the
 * eased shares. These closures hold a Ref and test it at each use, so a target destroyed midway is
 * left alone. Turns keep a plain object pointer and a point instead, which BeginTurn and WriteTurn
 * work from directly.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/scene/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/IColoured.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {
float CheckedDuration(float seconds) {
  if (std::isfinite(seconds) && seconds >= 0) return seconds;
  Log::Warning("Tween: duration " + std::to_string(seconds) + " is not a non-negative number of seconds; using 0");
  return 0;
}

// Returns `b` itself at the end, since the sum could miss it by rounding; from 60 to 40, a share
// of 0.25 gives 55.
float Lerp(float a, float b, float e) { return e >= 1 ? b : a + (b - a) * e; }
}  // namespace

Tween::Tween(float seconds, Ease ease, std::weak_ptr<LifeToken> target, std::function<Writer()> begin)
    : duration_(CheckedDuration(seconds)),
      ease_(ease),
      hasTarget_(true),
      target_(std::move(target)),
      begin_(std::move(begin)) {}

Tween Tween::MoveTo(SceneObject& object, Vec3 target, float seconds, Ease ease) {
  Ref<SceneObject> ref(object);
  return Tween(seconds, ease, object.WeakToken(), [ref, target]() -> Writer {
    if (!ref) return [](float) {};
    Vec3 from = ref->Node().Position();
    return [ref, from, target](float e) {
      if (ref) ref->Node().SetPosition(e >= 1 ? target : Vec3::Lerp(from, target, e));
    };
  });
}

Tween Tween::MoveYTo(SceneObject& object, float targetY, float seconds, Ease ease) {
  Ref<SceneObject> ref(object);
  return Tween(seconds, ease, object.WeakToken(), [ref, targetY]() -> Writer {
    if (!ref) return [](float) {};
    float from = ref->Node().Position().y;
    return [ref, from, targetY](float e) {
      if (!ref) return;
      // Read afresh at each write, so x and z set by others since the last one survive.
      Vec3 p = ref->Node().Position();
      p.y = Lerp(from, targetY, e);
      ref->Node().SetPosition(p);
    };
  });
}

Tween Tween::LookAtY(SceneObject& object, Vec3 target, float seconds, Ease ease) {
  // No writer of its own: the tween system plays turns from their start and
  // end rotations (a tower's head starts one at every physics step).
  Tween t(seconds, ease, object.WeakToken(), nullptr);
  t.turned_ = &object;
  t.turnTarget_ = target;
  return t;
}

Tween::Turn Tween::BeginTurn() const {
  const SceneNode& node = turned_->Node();
  Quat from = node.Rotation();
  Vec3 flat = turnTarget_ - node.Position();
  flat.y = 0;
  // With the object at the origin, a target at (3, 5, 4) flattens to (3, 0, 4) and gives a
  // direction; one at (0, 5, 0) flattens to zero length, which has none, so the start rotation is
  // kept.
  Quat to = flat.SqrLength() > 1e-10f ? Quat::LookRotation(flat, Vec3::Up()) : from;
  return {from, to};
}

void Tween::WriteTurn(SceneObject& turned, const Turn& turn, float e) {
  turned.Node().SetRotation(e >= 1 ? turn.to : Quat::Slerp(turn.from, turn.to, e));
}

Tween::Writer Tween::Begin() const {
  if (turned_) {
    // Checked before `turned_` is dereferenced, as a plain pointer cannot tell that its object is
    // gone.
    if (!TargetAlive()) return [](float) {};
    Ref<SceneObject> ref(*turned_);
    return [ref, turn = BeginTurn()](float e) {
      if (ref) WriteTurn(*ref, turn, e);
    };
  }
  return begin_ ? begin_() : Writer([](float) {});
}

Tween Tween::FieldOfViewTo(ViewCamera& camera, float degrees, float seconds, Ease ease) {
  Ref<ViewCamera> ref(camera);
  return Tween(seconds, ease, camera.WeakToken(), [ref, degrees]() -> Writer {
    if (!ref) return [](float) {};
    float from = ref->FieldOfView();
    return [ref, from, degrees](float e) {
      if (ref) ref->SetFieldOfView(Lerp(from, degrees, e));
    };
  });
}

Tween Tween::FadeAlpha(IColoured& target, float alpha, float seconds, Ease ease) {
  auto* component = dynamic_cast<Component*>(&target);
  if (!component) {
    Log::Warning("Tween: an alpha fade needs a scene component; this one changes nothing");
    // Keeps the duration, so later steps of a sequence still start on time.
    return Interval(seconds);
  }
  Ref<Component> ref(component);
  IColoured* coloured = &target;  // used only while `ref` says it lives
  return Fade(
      component->WeakToken(), [ref, coloured] { return ref ? coloured->GetColour() : Colour{}; },
      [ref, coloured](Colour c) {
        if (ref) coloured->SetColour(c);
      },
      alpha, seconds, ease);
}

Tween Tween::Fade(std::weak_ptr<LifeToken> target, std::function<Colour()> get, std::function<void(Colour)> set,
                  float alpha, float seconds, Ease ease) {
  float to = 0;
  // Tested before clamping, because a NaN would pass through std::clamp unchanged.
  if (std::isfinite(alpha)) {
    to = std::clamp(alpha, 0.f, 1.f);
  } else {
    Log::Warning("Tween: alpha fade target is not a number; fading to 0");
  }
  return Tween(seconds, ease, std::move(target), [get, set, to]() -> Writer {
    float from = get().a;
    return [get, set, from, to](float e) {
      Colour c = get();
      c.a = Lerp(from, to, e);
      set(c);
    };
  });
}

Tween Tween::Interval(float seconds) {
  Tween t(seconds, Ease::Linear, {}, nullptr);
  // The constructor sets this to true; left so, the empty token would count as a destroyed target
  // and end a sequence at its pause.
  t.hasTarget_ = false;
  return t;
}

}  // namespace hg
