/*
 * Holds the smithy's four bonuses and grows them with the level. An upgrade makes one step and
 * restoring a level makes the missing steps in a row, both through StepValues, so the two ways
 * agree. Figures previews the next step without taking it, and Save copies the values as they
 * stand.
 */
#include "buildings/SmithyHouseModel.h"

namespace hg {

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
  // Level 1 takes no step; at level 4 three steps turn a bonus of 1 with growth 1 into 4. The
  // steps add to the present values, so they must start from those of level 1.
  for (int i = 1; i < level(); ++i) StepValues();
}

void SmithyHouseModel::Upgrade() {
  BasicHouseModel::Upgrade();
  StepValues();
}

// A bonus added to the model needs its step here and the same step in Figures, or the preview will
// differ from the upgrade.
void SmithyHouseModel::StepValues() {
  additionalStrength = AddStep(additionalStrength, additionalStrengthIncreaseValue);
  additionalHP = AddStep(additionalHP, additionalHPIncreaseValue);
  additionalWood = AddStep(additionalWood, additionalWoodIncreaseValue);
  additionalMoney = AddStep(additionalMoney, additionalMoneyIncreaseValue);
}

void SmithyHouseModel::Save(SmithyHouseData& data) const {
  BasicHouseModel::Save(data);
  // These are the bonuses of the current level, not the ones the model was built from.
  data.AdditionalStrength = additionalStrength;
  data.AdditionalStrengthIncreaseValue = additionalStrengthIncreaseValue;
  data.AdditionalHP = additionalHP;
  data.AdditionalHPIncreaseValue = additionalHPIncreaseValue;
  data.AdditionalWood = additionalWood;
  data.AdditionalWoodIncreaseValue = additionalWoodIncreaseValue;
  data.AdditionalMoney = additionalMoney;
  data.AdditionalMoneyIncreaseValue = additionalMoneyIncreaseValue;
}

std::vector<BasicHouseModel::Figure> SmithyHouseModel::Figures() const {
  std::vector<Figure> f = BasicHouseModel::Figures();
  f.push_back({"AdditionalStrength", additionalStrength, AddStep(additionalStrength, additionalStrengthIncreaseValue)});
  f.push_back({"AdditionalHP", additionalHP, AddStep(additionalHP, additionalHPIncreaseValue)});
  f.push_back({"AdditionalWood", additionalWood, AddStep(additionalWood, additionalWoodIncreaseValue)});
  f.push_back({"AdditionalMoney", additionalMoney, AddStep(additionalMoney, additionalMoneyIncreaseValue)});
  return f;
}

}  // namespace hg
