#pragma once
// One tween, described but not playing yet: what it changes, to what value,
// over how many seconds of game time and with which ease. Hand it to
// TweenSystem::Play or append it to a Sequence. Start values are read when
// the tween begins playing (for a sequence step: when that step begins), so a
// step continues from where the previous one left its target.
#include <concepts>
#include <functional>
#include <memory>

#include "platform/scene/Colour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Liveness.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"

namespace hg {

class IColoured;
class ViewCamera;

/// A scene component with a colour (a label, a sprite or any IColoured component).
template <class C>
concept ColouredComponent = std::derived_from<C, Component> && requires(C& c, Colour colour) {
  { c.GetColour() } -> std::convertible_to<Colour>;
  c.SetColour(colour);
};

class Tween {
 public:
  /// Writes the target's value at eased share `e` (1 writes the end value exactly).
  using Writer = std::function<void(float e)>;

  // Durations are seconds of scaled game time; a negative or non-finite
  // duration is reported with a warning and taken as 0 (the end value is
  // written at the tween's first step).

  /// Moves the object's world position to `target`.
  static Tween MoveTo(SceneObject& object, Vec3 target, float seconds, Ease ease = Ease::Default);
  /// Moves the object's world height to `targetY`; x and z stay free for others.
  static Tween MoveYTo(SceneObject& object, float targetY, float seconds, Ease ease = Ease::Default);
  /// Turns the object about the vertical axis only: it ends upright, facing
  /// along the horizontal direction to `target` (no turn when `target` is
  /// straight above or below it).
  static Tween LookAtY(SceneObject& object, Vec3 target, float seconds, Ease ease = Ease::Default);
  /// Changes the camera's vertical field of view to `degrees`.
  static Tween FieldOfViewTo(ViewCamera& camera, float degrees, float seconds, Ease ease = Ease::Default);
  /// Fades the colour's alpha to `alpha` (clamped into [0, 1]); r, g, b stay.
  template <ColouredComponent C>
  static Tween FadeAlpha(C& target, float alpha, float seconds, Ease ease = Ease::Linear);
  /// The same for a component known only by its colour interface; it must be
  /// a scene component (otherwise a warning and a tween that changes nothing).
  static Tween FadeAlpha(IColoured& target, float alpha, float seconds, Ease ease = Ease::Linear);
  /// Changes nothing for `seconds` (a pause inside a sequence).
  static Tween Interval(float seconds);

  /// Seconds of game time the tween lasts.
  float Duration() const { return duration_; }
  Ease GetEase() const { return ease_; }
  /// False once the object or component it changes has been destroyed.
  bool TargetAlive() const { return !hasTarget_ || !target_.expired(); }
  /// Reads the start values from the target now and returns the writer.
  Writer Begin() const;
  /// The object whose rotation is all the writer changes (reading only that
  /// object's parents), or nullptr for any other tween; valid while TargetAlive().
  SceneObject* TurnedObject() const { return turned_; }

  /// A turn's start and end rotations, read when it begins.
  struct Turn {
    Quat from, to;
  };
  /// For a turn (TurnedObject() set, target alive): reads the start rotation
  /// from the object now and works out the end one; the same values Begin's
  /// writer would hold.
  Turn BeginTurn() const;
  /// Writes a turn begun as `turn` at eased share `e`, as Begin's writer does.
  static void WriteTurn(SceneObject& turned, const Turn& turn, float e);

 private:
  Tween(float seconds, Ease ease, std::weak_ptr<LifeToken> target, std::function<Writer()> begin);
  static Tween Fade(std::weak_ptr<LifeToken> target, std::function<Colour()> get, std::function<void(Colour)> set,
                    float alpha, float seconds, Ease ease);

  float duration_ = 0;
  Ease ease_ = Ease::Default;
  bool hasTarget_ = false;
  std::weak_ptr<LifeToken> target_;
  std::function<Writer()> begin_;
  SceneObject* turned_ = nullptr;
  Vec3 turnTarget_{};  // the point a turn faces (set with turned_)
};

template <ColouredComponent C>
Tween Tween::FadeAlpha(C& target, float alpha, float seconds, Ease ease) {
  Ref<C> ref(target);
  return Fade(
      target.WeakToken(), [ref] { return ref ? Colour(ref->GetColour()) : Colour{}; },
      [ref](Colour c) {
        if (ref) ref->SetColour(c);
      },
      alpha, seconds, ease);
}

}  // namespace hg
