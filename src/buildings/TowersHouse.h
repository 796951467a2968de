#pragma once
// The towers house: makes the towers stronger. Every cannonball blast reads
// its Damage from the village's figures, where this house writes it with its
// level, one of the three that set the strength of the night's enemies.
//
// Content: TowersHouseData (the record, also authored as BasicHouseData),
// dmgTexts (list of labels showing the damage, bare numbers).
#include <vector>

#include "buildings/BasicHouse.h"
#include "buildings/TowersHouseData.h"
#include "buildings/TowersHouseModel.h"
#include "core/VillageState.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class EntitiesManager;

class TowersHouse : public BasicHouse {
 public:
  /// The towers house's tuning record (authored).
  TuningRef<hg::TowersHouseData> TowersHouseData;

  /// The towers house's level; 1 before the saved state arrives.
  int Level() const;
  /// Damage of every cannonball blast to each enemy it reaches; 0 before the saved state arrives.
  int Damage() const;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  const hg::BasicHouseData* OwnRecord() const override { return TowersHouseData.Get(); }

 private:
  void UpdatePropertiesText();
  VillageState::TowersFigures Figures() const;
  // Writes the figures into the village's slot this house took when it woke.
  void PublishFigures();

  hg::TowersHouseModel* TowersHouseModel = nullptr;  // owned by the base as its model
  std::vector<Ref<TextLabel>> dmgTexts;
};

}  // namespace hg
