/*
 * Derives the blast damage from the level by repeated steps: all at once when the level is set up,
 * then one per upgrade.
 */
#include "buildings/TowersHouseModel.h"

namespace hg {

TowersHouseModel::TowersHouseModel(const TowersHouseData& data)
    : BasicHouseModel(data), damage(data.Damage), damageIncreaseValue(data.DamageIncreaseValue) {}

void TowersHouseModel::InitLevelDependantData() {
  BasicHouseModel::InitLevelDependantData();
  // Runs level - 1 times: damage 5, step 2 and level 4 give 5 + 2 + 2 + 2 = 11.
  for (int i = 1; i < level(); ++i) damage = AddStep(damage, damageIncreaseValue);
}

void TowersHouseModel::Upgrade() {
  BasicHouseModel::Upgrade();
  damage = AddStep(damage, damageIncreaseValue);
}

void TowersHouseModel::Save(TowersHouseData& data) const {
  BasicHouseModel::Save(data);
  data.Damage = damage;
  data.DamageIncreaseValue = damageIncreaseValue;
}

std::vector<BasicHouseModel::Figure> TowersHouseModel::Figures() const {
  std::vector<Figure> f = BasicHouseModel::Figures();
  // The two numbers are the damage now and after one more upgrade.
  f.push_back({"Damage", damage, AddStep(damage, damageIncreaseValue)});
  return f;
}

}  // namespace hg
