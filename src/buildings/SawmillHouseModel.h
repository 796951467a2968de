#pragma once
// The sawmill's numbers: a wood store filled every second up to a capacity
// and emptied into the wallet on collection, and the extra wood it adds to
// every tree a citizen cuts. Capacity grows by a truncating factor per level,
// production and extra wood by fixed amounts. The store is never saved.
#include "buildings/BasicHouseModel.h"
#include "buildings/SawmillHouseData.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Routine.h"

namespace hg {

class SawmillHouseModel : public BasicHouseModel {
 public:
  /// The base figures, then this kind's own (see BasicHouseModel::Figures).
  std::vector<Figure> Figures() const override;
  /// Base construction, then the six sawmill values; the store starts empty.
  explicit SawmillHouseModel(const SawmillHouseData& data);

  /// Raised whenever production or collection sets the store.
  CallbackList<> AvailableWoodUpdated;

  /// Current store capacity, in wood.
  int Capacity() const { return capacity; }
  /// Wood added to the store per one-second step.
  int WoodPerSecond() const { return woodPerSecond; }
  /// Extra wood per tree a citizen cuts.
  int AdditionalWood() const { return additionalWood; }
  /// Wood waiting in the store, 0..Capacity (0 when the capacity is not positive).
  int AvailableWood() const { return availableWood; }

  /// The endless production routine: store = min(store + WoodPerSecond,
  /// Capacity), AvailableWoodUpdated, wait 1 s. The caller starts it on its
  /// own component; the first step runs at once.
  Routine ProducingWood();
  /// Credits the whole store to the wallet (also when empty), empties it and
  /// raises AvailableWoodUpdated. Without a wallet nothing happens and the store is kept.
  void TakeAvailableWood();
  /// The store as kept at the last save, within 0..Capacity; raises AvailableWoodUpdated.
  void RestoreAvailableWood(int wood);

  /// The base fields, then the six sawmill values of this model.
  void Save(SawmillHouseData& data) const;

 protected:
  void InitLevelDependantData() override;
  void Upgrade() override;

 private:
  // One level's growth of the three level-dependent values.
  void StepValues();
  void SetAvailableWood(int value);

  int capacity;
  float capacityIncreaseValue;
  int woodPerSecond;
  int woodPerSecondIncreaseValue;
  int additionalWood;
  int additionalWoodIncreaseValue;
  int availableWood = 0;
};

}  // namespace hg
