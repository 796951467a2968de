#pragma once
// The sawmill: once built it fills a wood store every second, which the
// player collects into the wallet with the panel's collect button. Its level
// adds extra wood to every tree a citizen cuts and sets the citizens' look:
// it writes both into the village's figures and announces each completed
// upgrade's level there.
//
// Content: SawmillHouseData (the record, also authored as BasicHouseData),
// capacityText, woodPerSecondText, additionalWoodText (labels, bare numbers),
// availableWoodTexts (list of labels showing the store); the collect button
// binds its click to the action "TakeAvailableWood".
#include <optional>
#include <vector>

#include "buildings/BasicHouse.h"
#include "buildings/SawmillHouseData.h"
#include "buildings/SawmillHouseModel.h"
#include "core/VillageState.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class EntitiesManager;

class SawmillHouse : public BasicHouse {
 public:
  /// The sawmill's tuning record (authored).
  TuningRef<hg::SawmillHouseData> SawmillHouseData;

  /// Extra wood per tree a citizen cuts at the current level; 0 before the saved state arrives.
  int AdditionalWood() const;
  /// The sawmill's level; 1 before the saved state arrives.
  int Level() const;
  /// The sawmill's model, or nullptr before the saved state arrives.
  const hg::SawmillHouseModel* SawmillModel() const { return SawmillHouseModel; }

  /// The collect button's action: the whole store goes to the wallet (0 is
  /// credited too), the store empties. Nothing before the saved state arrives.
  void TakeAvailableWood();
  /// The store of a standing sawmill, kept from run to run.
  std::optional<int> Store() const override;
  /// Puts the kept store back (at most the capacity) when the sawmill stands.
  bool RestoreStore(int wood) override;

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  const hg::BasicHouseData* OwnRecord() const override { return SawmillHouseData.Get(); }

 private:
  void UpdatePropertiesText();
  void UpdateAvailableWoodText();
  VillageState::SawmillFigures Figures() const;
  // Writes the figures into the village's slot this sawmill took when it woke.
  void PublishFigures();
  // Announces the completed upgrade's level to whoever follows the sawmill.
  void AnnounceLevel();
  // Starts production unless it already runs (OnStart runs twice, OnEnable on every activation).
  void StartProducing();

  hg::SawmillHouseModel* SawmillHouseModel = nullptr;  // owned by the base as its model
  Ref<TextLabel> capacityText;
  Ref<TextLabel> woodPerSecondText;
  Ref<TextLabel> additionalWoodText;
  std::vector<Ref<TextLabel>> availableWoodTexts;
  RoutineHandle producingWoodRoutine;
};

}  // namespace hg
