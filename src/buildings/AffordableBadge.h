#pragma once
// Tells the player what can be done now: once the first-run tutorial is
// over, a construction site the player has the wood for, or a building
// whose next level the player has the money for, carries a gently pulsing
// badge above it. The badge goes as soon as it cannot be afforded, while
// the work runs and while the building's panel is open.
#include <cstddef>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hg {

class BasicHouse;
class HouseSpawnPoint;
class TextLabel;

class AffordableBadge : public Component {
 public:
  /// Pulses per second of the badge's brightness.
  static constexpr float kPulseHz = 1.2f;

  /// True when the site on this object can be built, or the building on it
  /// upgraded, with what the player has now (and the tutorial is over).
  bool Affordable() const;
  /// True while the badge is on screen.
  bool Shown() const;

  void VisitFields(FieldVisitor& v) override;
  /// Makes the badge: a world label `height` units above the object.
  void Awake() override;
  /// Shows or hides the badge and pulses it.
  void Update() override;

 private:
  float height_ = 7;
  std::string text_ = "\u25B2";  // a triangle pointing up: build or upgrade
  Ref<TextLabel> badge_;
  Ref<SceneObject> badgeObject_;
  // The site or building on this object, found again only when the object's
  // components changed (they are asked for every frame).
  mutable Ref<HouseSpawnPoint> site_;
  mutable Ref<BasicHouse> house_;
  mutable size_t componentsSeen_ = 0;
};

}  // namespace hg
