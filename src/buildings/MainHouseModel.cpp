/*
 * Extends the shared level figures with a citizen target that grows by a fixed amount per level,
 * each override running the base first.
 */
#include "buildings/MainHouseModel.h"

namespace hg {

MainHouseModel::MainHouseModel(const MainHouseData& data)
    : BasicHouseModel(data), citizensCount(data.CitizensCount), citizensIncreaseValue(data.CitizensIncreaseValue) {}

void MainHouseModel::Save(MainHouseData& data) const {
  BasicHouseModel::Save(data);
  data.CitizensCount = citizensCount;
  data.CitizensIncreaseValue = citizensIncreaseValue;
}

void MainHouseModel::Upgrade() {
  BasicHouseModel::Upgrade();
  citizensCount = AddStep(citizensCount, citizensIncreaseValue);
}

void MainHouseModel::InitLevelDependantData() {
  BasicHouseModel::InitLevelDependantData();
  // One step fewer than the level: with 2 citizens and an increase of 2, level 3 gives 2, 4, 6.
  for (int i = 1; i < level(); ++i) citizensCount = AddStep(citizensCount, citizensIncreaseValue);
  // Written through _data, so the record must be assigned before this runs.
  _data->WasBuilt = true;
}

std::vector<BasicHouseModel::Figure> MainHouseModel::Figures() const {
  std::vector<Figure> f = BasicHouseModel::Figures();
  f.push_back({"CitizensCount", citizensCount, AddStep(citizensCount, citizensIncreaseValue)});
  return f;
}

}  // namespace hg
