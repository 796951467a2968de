#pragma once
// The towers house's number: the damage every cannonball blast deals to each
// enemy it reaches, growing by a fixed amount per level. Only the level is
// saved; the damage follows from it.
#include "buildings/BasicHouseModel.h"
#include "buildings/TowersHouseData.h"

namespace hg {

class TowersHouseModel : public BasicHouseModel {
 public:
  /// The base figures, then this kind's own (see BasicHouseModel::Figures).
  std::vector<Figure> Figures() const override;
  /// Base construction, then Damage and DamageIncreaseValue of the record.
  explicit TowersHouseModel(const TowersHouseData& data);

  /// Current blast damage per enemy reached.
  int Damage() const { return damage; }

  /// The base fields, then Damage and DamageIncreaseValue of this model.
  void Save(TowersHouseData& data) const;

 protected:
  void InitLevelDependantData() override;
  void Upgrade() override;

 private:
  int damage;
  int damageIncreaseValue;
};

}  // namespace hg
