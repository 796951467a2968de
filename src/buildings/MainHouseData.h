#pragma once
// Tuning of the main house: how many citizens the village keeps at level 1
// and how many each level adds (also the size of every spawn batch).
#include "buildings/BasicHouseData.h"

namespace hg {

class MainHouseData : public BasicHouseData {
 public:
  /// Target number of citizens at level 1.
  int CitizensCount = 2;
  /// Added to the target at each level; also the size of each spawn batch.
  int CitizensIncreaseValue = 2;

  /// The base fields, then CitizensCount and CitizensIncreaseValue.
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
