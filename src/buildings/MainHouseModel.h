#pragma once
// The main house's numbers: besides the common cost and time, the target
// number of citizens, CitizensCount + (Level - 1) x CitizensIncreaseValue.
// Applying a saved record marks it built: the main house always stands.
#include "buildings/BasicHouseModel.h"
#include "buildings/MainHouseData.h"

namespace hg {

class MainHouseModel : public BasicHouseModel {
 public:
  /// The base figures, then this kind's own (see BasicHouseModel::Figures).
  std::vector<Figure> Figures() const override;
  /// Base construction, then the citizens' target and its growth.
  explicit MainHouseModel(const MainHouseData& data);

  /// Target number of citizens for the current level.
  int CitizensCount() const { return citizensCount; }
  /// Growth of the target per level.
  int CitizensIncreaseValue() const { return citizensIncreaseValue; }

  /// Base Save, then CitizensCount and CitizensIncreaseValue.
  void Save(MainHouseData& data) const;

 protected:
  /// Base step, then the target grows once.
  void Upgrade() override;
  /// Base steps, then the target grows Level - 1 times; marks the record built.
  void InitLevelDependantData() override;

 private:
  int citizensCount;
  int citizensIncreaseValue;
};

}  // namespace hg
