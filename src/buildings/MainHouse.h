#pragma once
// The village's central building. It stands from the start, keeps a target
// number of citizens that grows with its level, fills the village with
// citizens and warriors at scene start (and again whenever an upgrade raises
// the cap that stopped it), adds a batch of each at every upgrade and
// replaces fallen warriors when they ask the village. Its spawn point is
// where citizens bring wood and warriors set out from; it writes the spawn
// point and its level into the village's figures.
#include <vector>

#include "buildings/BasicHouse.h"
#include "buildings/MainHouseData.h"
#include "buildings/MainHouseModel.h"
#include "core/VillageState.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/TuningAsset.h"

namespace hg {

class EntitiesManager;

class MainHouse : public BasicHouse {
 public:
  /// The main house's tuning record (authored).
  TuningRef<hg::MainHouseData> MainHouseData;
  /// The citizen copied into the village.
  TemplateRef CitizenTemplate;
  /// The warrior copied into the village.
  TemplateRef WarriorTemplate;

  /// The model's level; 1 before the saved record has arrived.
  int Level() const;
  /// Where copies are placed: the authored spawn point, or the house itself
  /// when none is authored.
  SceneNode& SpawnPosition() const;
  /// The model, or nullptr before InitState.
  const hg::MainHouseModel* Model() const { return MainHouseModel; }

  /// Copies `tmpl` `count` times at the spawn point (identity rotation, no
  /// parent), unless `tmpl` is the citizen (warrior) template and exactly
  /// 2 x Level citizens (warriors) are registered: then a warning and nothing.
  /// An empty template spawns nothing.
  void SpawnCitizen(int count, const TemplateRef& tmpl);
  /// After `delay` seconds of game time, SpawnCitizen(1, WarriorTemplate).
  void SpawnWarriorWithDelay(float delay);

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void MyOnDestroy() override;
  const hg::BasicHouseData* OwnRecord() const override { return MainHouseData.Get(); }
  bool OpensTheTutorial() const override { return true; }

 private:
  void UpdateCitizenCountText();
  VillageState::MainHouseFigures Figures() const;
  // Writes the figures into the village's slot this house took when it woke.
  void PublishFigures();
  void UpdateCitizensCount();
  /// After an upgrade: starts filling again unless a filling still runs.
  void ResumeFilling();
  Routine StartSpawningRoutine();
  Routine SpawnWarriorRoutine(float delay);

  hg::MainHouseModel* MainHouseModel = nullptr;  // owned by the base's BasicHouseModel
  Ref<SceneObject> spawnPosition;
  std::vector<Ref<TextLabel>> citizenCountTexts;
  RoutineHandle filling_;  // the latest filling started
};

}  // namespace hg
