#include "buildings/BasicHouseModel.h"

#include <cassert>
#include <cmath>
#include <limits>

#include "core/Player.h"
#include "core/Saturating.h"
#include "interaction/VibrationManager.h"
#include "platform/scene/Log.h"

namespace hg {

BasicHouseModel::BasicHouseModel(const BasicHouseData& data)
    : id(data.Id),
      upgradingCost(data.UpgradingCost),
      upgradingCostIncreaseValue(data.UpgradingCostIncreaseValue),
      buildingTime(data.BuildingTime),
      buildingTimeIncreaseValue(data.BuildingTimeIncreaseValue) {}

int BasicHouseModel::LevelStep(int value, float factor) {
  // The product is taken in single precision on purpose: the authored factors
  // are floats (2.1f sits just below 2.1), and the shipped progression depends
  // on products such as 170 * 1.3f landing just below a whole number.
  const float product = static_cast<float>(value) * factor;
  if (std::isnan(product)) return 0;
  // 2^31 is exactly representable as a float; INT_MAX is not.
  constexpr float kLimit = 2147483648.0f;
  if (product >= kLimit) return std::numeric_limits<int>::max();
  if (product <= -kLimit) return std::numeric_limits<int>::min();
  return static_cast<int>(product);  // truncation toward zero
}

int BasicHouseModel::AddStep(int value, int increase) { return SaturatingAdd(value, increase); }

int BasicHouseModel::Level() const {
  assert(_data && "BasicHouseModel: the saved record is read before it was assigned");
  return _data ? _data->Level : 1;
}

void BasicHouseModel::level(int value) {
  assert(_data && "BasicHouseModel: the saved record is written before it was assigned");
  if (_data) _data->Level = value;
}

void BasicHouseModel::AssignData(std::shared_ptr<HouseData> data) {
  assert(data && "BasicHouseModel: assigned an empty saved record");
  if (!data) return;
  // A damaged or hand-edited save must not break the level loops: below 1 the
  // level means nothing, and far above any reachable level the loops (and the
  // main house's spawning) would run away. The record is corrected in place,
  // so the next save stores the level the house really has.
  if (data->Level < 1) {
    Log::Warning("House '" + data->Id + "' was saved at level " + std::to_string(data->Level) +
                 "; it is restored at level 1");
    data->Level = 1;
  } else if (data->Level > kMaxLevel) {
    Log::Warning("House '" + data->Id + "' was saved at level " + std::to_string(data->Level) +
                 "; it is restored at level " + std::to_string(kMaxLevel));
    data->Level = kMaxLevel;
  }
  _data = std::move(data);
}

void BasicHouseModel::SetLevel(std::shared_ptr<HouseData> data) {
  AssignData(std::move(data));
  if (_data) InitLevelDependantData();
}

void BasicHouseModel::Upgrade() {
  if (_data && _data->Level < std::numeric_limits<int>::max()) _data->Level += 1;
  upgradingCost = LevelStep(upgradingCost, upgradingCostIncreaseValue);
  buildingTime = LevelStep(buildingTime, buildingTimeIncreaseValue);
}

std::vector<BasicHouseModel::Figure> BasicHouseModel::Figures() const {
  return {{"UpgradingCost", upgradingCost, LevelStep(upgradingCost, upgradingCostIncreaseValue)},
          {"BuildingTime", buildingTime, LevelStep(buildingTime, buildingTimeIncreaseValue)}};
}

void BasicHouseModel::InitLevelDependantData() {
  for (int i = 1; i < Level(); ++i) {
    upgradingCost = LevelStep(upgradingCost, upgradingCostIncreaseValue);
    buildingTime = LevelStep(buildingTime, buildingTimeIncreaseValue);
  }
}

void BasicHouseModel::Save(BasicHouseData& data) const {
  data.Level = Level();
  data.UpgradingCost = upgradingCost;
  data.UpgradingCostIncreaseValue = upgradingCostIncreaseValue;
  data.BuildingTime = buildingTime;
  data.BuildingTimeIncreaseValue = buildingTimeIncreaseValue;
}

Routine BasicHouseModel::UpgradeWithDelay() {
  // The wait uses the time before the level step; a negative authored time waits nothing.
  const double wait = buildingTime > 0 ? static_cast<double>(static_cast<float>(buildingTime)) : 0.0;
  return RunUpgrade(true, wait, upgradingCost);
}

Routine BasicHouseModel::ResumeUpgrade(double secondsLeft, int paid) {
  return RunUpgrade(false, secondsLeft > 0 ? secondsLeft : 0.0, paid);
}

Routine BasicHouseModel::RunUpgrade(bool pay, double wait, int paid) {
  buildingInProcess = true;
  upgradeWait_ = wait;
  upgradePaid_ = paid;
  upgradeResumed_ = !pay;
  HouseUpgradingProcessStarted.Raise();
  if (pay) {
    if (Player* player = Player::Instance()) player->DecreaseMoney(upgradingCost);
    if (VibrationManager* vibration = VibrationManager::Instance()) vibration->Vibrate(true);
  }
  co_await WaitSeconds(wait);
  if (VibrationManager* vibration = VibrationManager::Instance()) vibration->Vibrate(false);
  Upgrade();
  buildingInProcess = false;
  upgradeWait_ = 0;
  upgradePaid_ = 0;
  upgradeResumed_ = false;
  HouseUpgraded.Raise();
}

}  // namespace hg
