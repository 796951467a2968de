#pragma once
// The smithy's numbers: four village bonuses (warriors' strength and hit
// points, wood per cut tree, money per kill), each growing by a fixed amount
// per level. Only the level is saved; the bonuses follow from it.
#include "buildings/BasicHouseModel.h"
#include "buildings/SmithyHouseData.h"

namespace hg {

class SmithyHouseModel : public BasicHouseModel {
 public:
  /// The base figures, then this kind's own (see BasicHouseModel::Figures).
  std::vector<Figure> Figures() const override;
  /// Base construction, then the eight bonus values of the record.
  explicit SmithyHouseModel(const SmithyHouseData& data);

  /// Strength added to every warrior's damage per strike.
  int AdditionalStrength() const { return additionalStrength; }
  /// Hit points added to every warrior's starting health.
  int AdditionalHP() const { return additionalHP; }
  /// Extra wood per tree a citizen cuts.
  int AdditionalWood() const { return additionalWood; }
  /// Extra money per enemy killed.
  int AdditionalMoney() const { return additionalMoney; }

  /// The base fields, then the eight bonus values of this model in field order.
  void Save(SmithyHouseData& data) const;

 protected:
  void InitLevelDependantData() override;
  void Upgrade() override;

 private:
  // One level's growth of the four bonuses.
  void StepValues();

  int additionalStrength;
  int additionalStrengthIncreaseValue;
  int additionalHP;
  int additionalHPIncreaseValue;
  int additionalWood;
  int additionalWoodIncreaseValue;
  int additionalMoney;
  int additionalMoneyIncreaseValue;
};

}  // namespace hg
