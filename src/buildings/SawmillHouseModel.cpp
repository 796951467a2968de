/*
 * Grows a set of production numbers from level 1 to the current level, fills a wood store second
 * by second and hands it to the wallet. Loading and upgrading both grow the numbers through
 * StepValues, so they cannot drift apart. Every change of the store passes through
 * SetAvailableWood, which bars negative amounts and notifies listeners.
 */
#include "buildings/SawmillHouseModel.h"

#include "core/GameEventFeed.h"

#include <algorithm>

#include "core/Player.h"

namespace hg {

SawmillHouseModel::SawmillHouseModel(const SawmillHouseData& data)
    : BasicHouseModel(data),
      capacity(data.Capacity),
      capacityIncreaseValue(data.CapacityIncreaseValue),
      woodPerSecond(data.WoodPerSecond),
      woodPerSecondIncreaseValue(data.WoodPerSecondIncreaseValue),
      additionalWood(data.AdditionalWood),
      additionalWoodIncreaseValue(data.AdditionalWoodIncreaseValue) {}

// Runs one step per level above 1 and expects the level-1 values, so a second run would grow them
// again. At level 3 a capacity of 10 with factor 1.75 becomes 17, then 29, because each step drops
// the fraction.
void SawmillHouseModel::InitLevelDependantData() {
  BasicHouseModel::InitLevelDependantData();
  for (int i = 1; i < level(); ++i) StepValues();
}

void SawmillHouseModel::Upgrade() {
  BasicHouseModel::Upgrade();
  StepValues();
}

void SawmillHouseModel::StepValues() {
  woodPerSecond = AddStep(woodPerSecond, woodPerSecondIncreaseValue);
  additionalWood = AddStep(additionalWood, additionalWoodIncreaseValue);
  capacity = LevelStep(capacity, capacityIncreaseValue);
}

Routine SawmillHouseModel::ProducingWood() {
  for (;;) {
    // Values are read at every step, so an upgrade counts from the next one.
    SetAvailableWood(std::min(AddStep(availableWood, woodPerSecond), capacity));
    co_await WaitSeconds(1);
  }
}

void SawmillHouseModel::TakeAvailableWood() {
  Player* wallet = Player::Instance();
  if (!wallet) return;  // keep the wood rather than lose it
  wallet->IncreaseWood(availableWood);
  // The credit and the event both read the amount, so the store is emptied last.
  GameEventFeed::Emit({GameEventKind::SawmillCollected, {}, "Sawmill", availableWood});
  SetAvailableWood(0);
}

// The capacity must already be grown to the level: 25 wood restored against a capacity of 10 is
// cut to 10.
void SawmillHouseModel::RestoreAvailableWood(int wood) { SetAvailableWood(std::min(wood, capacity)); }

void SawmillHouseModel::SetAvailableWood(int value) {
  // A negative authored capacity or production must never let a collection
  // take wood out of the wallet.
  availableWood = std::max(0, value);
  AvailableWoodUpdated.Raise();
}

void SawmillHouseModel::Save(SawmillHouseData& data) const {
  BasicHouseModel::Save(data);
  data.Capacity = capacity;
  data.CapacityIncreaseValue = capacityIncreaseValue;
  data.WoodPerSecond = woodPerSecond;
  data.WoodPerSecondIncreaseValue = woodPerSecondIncreaseValue;
  data.AdditionalWood = additionalWood;
  data.AdditionalWoodIncreaseValue = additionalWoodIncreaseValue;
}

// Pairs each current value with its value one level up, using the same formulas as StepValues;
// change both together.
std::vector<BasicHouseModel::Figure> SawmillHouseModel::Figures() const {
  std::vector<Figure> f = BasicHouseModel::Figures();
  f.push_back({"Capacity", capacity, LevelStep(capacity, capacityIncreaseValue)});
  f.push_back({"WoodPerSecond", woodPerSecond, AddStep(woodPerSecond, woodPerSecondIncreaseValue)});
  f.push_back({"AdditionalWood", additionalWood, AddStep(additionalWood, additionalWoodIncreaseValue)});
  return f;
}

}  // namespace hg
