#include "buildings/SmithyHouseModel.h"

#include <climits>

namespace hg {
namespace {

// Bonuses saturate, so authored extremes can never overflow an int.
int AddSaturated(int value, int increase) {
  int sum = 0;
  if (__builtin_add_overflow(value, increase, &sum)) return increase > 0 ? INT_MAX : INT_MIN;
  return sum;
}

}  // namespace

SmithyHouseModel::SmithyHouseModel(const SmithyHouseData& data)
    : BasicHouseModel(data),
      additionalStrength(data.AdditionalStrength),
      additionalStrengthIncreaseValue(data.AdditionalStrengthIncreaseValue),
      additionalHP(data.AdditionalHP),
      additionalHPIncreaseValue(data.AdditionalHPIncreaseValue),
      additionalWood(data.AdditionalWood),
      additionalWoodIncreaseValue(data.AdditionalWoodIncreaseValue),
      additionalMoney(data.AdditionalMoney),
      additionalMoneyIncreaseValue(data.AdditionalMoneyIncreaseValue) {}

void SmithyHouseModel::InitLevelDependantData() {
  BasicHouseModel::InitLevelDependantData();
  for (int i = 1; i < level(); ++i) StepValues();
}

void SmithyHouseModel::Upgrade() {
  BasicHouseModel::Upgrade();
  StepValues();
}

void SmithyHouseModel::StepValues() {
  additionalStrength = AddSaturated(additionalStrength, additionalStrengthIncreaseValue);
  additionalHP = AddSaturated(additionalHP, additionalHPIncreaseValue);
  additionalWood = AddSaturated(additionalWood, additionalWoodIncreaseValue);
  additionalMoney = AddSaturated(additionalMoney, additionalMoneyIncreaseValue);
}

void SmithyHouseModel::Save(SmithyHouseData& data) const {
  BasicHouseModel::Save(data);
  data.AdditionalStrength = additionalStrength;
  data.AdditionalStrengthIncreaseValue = additionalStrengthIncreaseValue;
  data.AdditionalHP = additionalHP;
  data.AdditionalHPIncreaseValue = additionalHPIncreaseValue;
  data.AdditionalWood = additionalWood;
  data.AdditionalWoodIncreaseValue = additionalWoodIncreaseValue;
  data.AdditionalMoney = additionalMoney;
  data.AdditionalMoneyIncreaseValue = additionalMoneyIncreaseValue;
}

}  // namespace hg
