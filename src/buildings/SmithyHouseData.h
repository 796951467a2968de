#pragma once
// Tuning of the smithy: four village bonuses (warriors' strength and hit
// points, wood per cut tree, money per kill), each at level 1 with the amount
// it grows by per level.
#include "buildings/BasicHouseData.h"

namespace hg {

class SmithyHouseData : public BasicHouseData {
 public:
  /// Strength bonus of every warrior at level 1.
  int AdditionalStrength = 1;
  /// Added to the strength bonus per level above 1.
  int AdditionalStrengthIncreaseValue = 1;
  /// Hit-point bonus of every warrior at level 1.
  int AdditionalHP = 1;
  /// Added to the hit-point bonus per level above 1.
  int AdditionalHPIncreaseValue = 1;
  /// Extra wood per tree a citizen cuts, at level 1.
  int AdditionalWood = 1;
  /// Added to the wood bonus per level above 1.
  int AdditionalWoodIncreaseValue = 1;
  /// Extra money per enemy killed, at level 1.
  int AdditionalMoney = 1;
  /// Added to the money bonus per level above 1.
  int AdditionalMoneyIncreaseValue = 1;

  /// The base fields, then the eight above in this order.
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
