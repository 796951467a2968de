#include "buildings/TowersHouseModel.h"

#include <climits>

namespace hg {
namespace {

// The damage saturates, so authored extremes can never overflow an int.
int AddSaturated(int value, int increase) {
  int sum = 0;
  if (__builtin_add_overflow(value, increase, &sum)) return increase > 0 ? INT_MAX : INT_MIN;
  return sum;
}

}  // namespace

TowersHouseModel::TowersHouseModel(const TowersHouseData& data)
    : BasicHouseModel(data), damage(data.Damage), damageIncreaseValue(data.DamageIncreaseValue) {}

void TowersHouseModel::InitLevelDependantData() {
  BasicHouseModel::InitLevelDependantData();
  for (int i = 1; i < level(); ++i) damage = AddSaturated(damage, damageIncreaseValue);
}

void TowersHouseModel::Upgrade() {
  BasicHouseModel::Upgrade();
  damage = AddSaturated(damage, damageIncreaseValue);
}

void TowersHouseModel::Save(TowersHouseData& data) const {
  BasicHouseModel::Save(data);
  data.Damage = damage;
  data.DamageIncreaseValue = damageIncreaseValue;
}

}  // namespace hg
