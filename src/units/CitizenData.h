#pragma once
// Tuning of citizens (construction gives the defaults).
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class CitizenData : public TuningAsset {
 public:
  /// Walking speed, world units per second.
  float Speed = 3;
  /// Turning speed, degrees per second.
  float AngularSpeed = 240;
  /// Arrival radius around a tree, world units.
  float DistanceToTree = 2.5f;
  /// Arrival radius around the main house's spawn point, world units.
  float DistanceToMainHouse = 1.5f;
  /// Seconds of cutting.
  float CuttingTime = 1;
  /// Seconds of the delivery at the house.
  float PuttingWoodTime = 1;
  /// Base wood per cut tree.
  int WoodCount = 1;
  /// Kept for content; nothing plays it.
  TemplateRef UpgradeEffect;
  /// Floating reward marker shown at a cut (lives 2 s); may be absent.
  TemplateRef PlusOneWood;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
