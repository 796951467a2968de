#pragma once
// Tuning shared by every building: its Id (the key of its saved record) and
// the money cost and building time of the upgrade from level 1 to level 2,
// each with the factor it grows by at every level step.
#include <string>

#include "platform/scene/TuningAsset.h"

namespace hg {

class BasicHouseData : public TuningAsset {
 public:
  /// Key of the house's saved record (HouseData.Id); also the house's Id.
  std::string Id;
  /// Not read by the model (the live level is HouseData.Level); written only by Save.
  int Level = 1;
  /// Money needed for the upgrade from level 1 to level 2.
  int UpgradingCost = 10;
  /// Factor applied to the cost at each level step.
  float UpgradingCostIncreaseValue = 2.1f;
  /// Seconds the upgrade from level 1 to level 2 takes.
  int BuildingTime = 60;
  /// Factor applied to the building time at each level step.
  float BuildingTimeIncreaseValue = 1.3f;

  /// Id, Level, UpgradingCost, UpgradingCostIncreaseValue, BuildingTime,
  /// BuildingTimeIncreaseValue, in this order. Derived records call this first.
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
