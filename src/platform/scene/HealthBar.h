#pragma once
// A health bar over a unit in the world, shown once it has been hurt: the
// game sets the share of health left, the window host draws the bar above
// the object (a thin dark track with the share filled in the bar's colour).
// Friend and foe bars differ in more than colour, so a player who cannot
// tell red from green still tells them apart: a friend's is a rounded bar
// ringed in white, a foe's a square one ringed in black with a notch under
// it pointing down at the unit.
#include "platform/scene/Colour.h"
#include "platform/scene/Component.h"

namespace hg {

class HealthBar : public Component {
 public:
  /// Share of health left, 0 to 1.
  float Fraction() const { return fraction_; }
  /// Clamped into [0, 1]; a non-finite value counts as 0.
  void SetFraction(float fraction);
  /// Shown while hurt but alive: below full and above nothing.
  bool Shown() const { return fraction_ < 0.999f && fraction_ > 0; }
  /// Height of the bar above the object's origin, world units.
  float Height() const { return height_; }
  /// Length of the bar in dp at UI scale 1 (it shrinks with distance like world labels).
  float Width() const { return width_; }
  Colour GetColour() const { return colour_; }
  /// Whose side the unit is on: the bar's shape and outline follow it.
  enum class Side { Friend, Foe };
  Side GetSide() const { return side_; }
  void SetSide(Side side) { side_ = side; }

  void VisitFields(FieldVisitor& v) override;

 private:
  float fraction_ = 1;
  float height_ = 2.2f;
  float width_ = 44;
  Colour colour_{0.9f, 0.2f, 0.15f, 1};
  Side side_ = Side::Foe;
};

}  // namespace hg
