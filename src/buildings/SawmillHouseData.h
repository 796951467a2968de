#pragma once
// Tuning of the sawmill: its wood store, its production per second and the
// extra wood it adds to every tree a citizen cuts, each at level 1 with its
// per-level growth.
#include "buildings/BasicHouseData.h"

namespace hg {

class SawmillHouseData : public BasicHouseData {
 public:
  /// Store capacity at level 1, in wood.
  int Capacity = 10;
  /// Factor applied to the capacity at each level step (truncating single-precision product).
  float CapacityIncreaseValue = 1.75f;
  /// Wood added to the store per one-second production step at level 1.
  int WoodPerSecond = 1;
  /// Added to the production per step at each level step.
  int WoodPerSecondIncreaseValue = 1;
  /// Extra wood per tree a citizen cuts, at level 1.
  int AdditionalWood = 1;
  /// Added to the extra wood at each level step.
  int AdditionalWoodIncreaseValue = 1;

  /// The base fields, then the six above in this order.
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
