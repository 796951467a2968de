#pragma once
// The goal line of the HUD: once the first-run tutorial is over it names,
// whenever touch is on (no panel open), the next thing to pay for (the construction site or upgrade the
// player is nearest to affording, the cheapest among equals) with a bar of
// what the player holds against its price. Tapping it moves the camera to
// that site or building. When the bar fills, the goal_reached event says so.
//
// Content: line (a UiButton bound to "ShowGoal": the goal's words) and bar
// (a TextLabel under it: what is held against the price, drawn as a bar).
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/UiButton.h"

namespace hg {

class GoalLine : public Component {
 public:
  /// Seconds the camera takes to reach the goal (a cut with reduced motion).
  static constexpr float kFlightSeconds = 0.6f;

  /// The goal now: the object to pay for, what it is called on the line,
  /// its price and what the player holds of it, in "wood" or "money".
  struct Goal {
    Ref<SceneObject> object;
    std::string words;
    std::string resource;
    int price = 0;
    int held = 0;
    /// Share of the price held, 0 to 1.
    float Share() const;
  };
  /// The goal the line names now; no object when there is none (the tutorial
  /// runs, touch is off, or everything is built and at work).
  const Goal& Current() const { return goal_; }

  /// The line's action: the camera flies to the goal. Nothing without one.
  void ShowGoal();

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  /// Chooses the goal and refreshes the line and its bar.
  void Update() override;

 private:
  Goal Choose() const;
  void Show(bool shown);

  Ref<UiButton> line;
  Ref<TextLabel> bar;
  Goal goal_;
  bool shown_ = true;
};

}  // namespace hg
