#pragma once
// Tuning of the towers house: the damage every cannonball blast deals to each
// enemy it reaches, at level 1, and its growth per level.
#include "buildings/BasicHouseData.h"

namespace hg {

class TowersHouseData : public BasicHouseData {
 public:
  /// Blast damage at level 1.
  int Damage = 1;
  /// Added to the damage per level above 1.
  int DamageIncreaseValue = 1;

  /// The base fields, then Damage and DamageIncreaseValue.
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
