#pragma once
// The smithy: makes the whole village better with four bonuses (warriors'
// strength and hit points when they wake, wood per cut tree, money per kill).
// Its level is one of the three that set the strength of the night's enemies.
// Level and bonuses are written into the village's figures, where units and
// fights read them, and each completed upgrade's level is announced there.
//
// Content: SmithyHouseData (the record, also authored as BasicHouseData),
// strengthTexts (list of labels), hpText, woodText, moneyText (labels, bare numbers).
#include <vector>

#include "buildings/BasicHouse.h"
#include "buildings/SmithyHouseData.h"
#include "buildings/SmithyHouseModel.h"
#include "core/VillageState.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class EntitiesManager;

class SmithyHouse : public BasicHouse {
 public:
  /// The smithy's tuning record (authored).
  TuningRef<hg::SmithyHouseData> SmithyHouseData;

  /// The smithy's level; 1 before the saved state arrives.
  int Level() const;
  /// Strength added to each warrior's damage per strike; 0 before the saved state arrives.
  int AdditionalStrength() const;
  /// Hit points added to each warrior's starting health; 0 before the saved state arrives.
  int AdditionalHP() const;
  /// Extra wood per tree a citizen cuts; 0 before the saved state arrives.
  int AdditionalWood() const;
  /// Extra money per enemy killed; 0 before the saved state arrives.
  int AdditionalMoney() const;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  const hg::BasicHouseData* OwnRecord() const override { return SmithyHouseData.Get(); }

 private:
  void UpdatePropertiesText();
  VillageState::SmithyFigures Figures() const;
  // Writes the figures into the village's slot this smithy took when it woke.
  void PublishFigures();
  // Announces the completed upgrade's level to whoever follows the smithy.
  void AnnounceLevel();

  hg::SmithyHouseModel* SmithyHouseModel = nullptr;  // owned by the base as its model
  std::vector<Ref<TextLabel>> strengthTexts;
  Ref<TextLabel> hpText;
  Ref<TextLabel> woodText;
  Ref<TextLabel> moneyText;
};

}  // namespace hg
