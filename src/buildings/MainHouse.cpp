#include "buildings/MainHouse.h"

#include <memory>
#include <string>

#include "core/EntitiesManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace hg {

void MainHouse::VisitFields(FieldVisitor& v) {
  BasicHouse::VisitFields(v);
  v.Field("MainHouseData", MainHouseData);
  v.Field("CitizenTemplate", CitizenTemplate);
  v.Field("WarriorTemplate", WarriorTemplate);
  v.Field("spawnPosition", spawnPosition);
  v.Field("citizenCountTexts", citizenCountTexts);
}

int MainHouse::Level() const { return MainHouseModel && MainHouseModel->HasData() ? MainHouseModel->Level() : 1; }

SceneNode& MainHouse::SpawnPosition() const { return spawnPosition ? spawnPosition->Node() : Node(); }

void MainHouse::OnAwake() {
  if (!MainHouseData) {
    Log::Warning("MainHouse has no MainHouseData record; it cannot take its saved state");
    return;
  }
  MainHouseModel = AwakeAs<hg::MainHouseModel>("MainHouse", "MainHouseData", MainHouseData,
                                                {.listen = [this](hg::MainHouseModel& model) {
                                                   ListenToModel(model.HouseUpgraded, this, &MainHouse::PublishFigures);
                                                   ListenToModel(model.HouseUpgraded, this, &MainHouse::UpdateCitizenCountText);
                                                   ListenToModel(model.HouseUpgraded, this, &MainHouse::UpdateCitizensCount);
                                                   ListenToModel(model.HouseUpgraded, this, &MainHouse::ResumeFilling);
                                                 },
                                                 .claim = [this](EntitiesManager& registry) {
                                                   registry.MainHouse.Set(this);
                                                   registry.Village.Main.Claim(*this, Figures());
                                                   registry.Village.WarriorReplacementAsked.Subscribe(this, &MainHouse::SpawnWarriorWithDelay);
                                                 },
                                                 .refresh = {}});
  if (!spawnPosition) Log::Warning("MainHouse has no spawnPosition; units appear at the house itself");
}

void MainHouse::OnStart() {
  BasicHouse::OnStart();
  PublishFigures();  // the saved state may have just arrived
  UpdateCitizenCountText();
  UpdateLevelText();
  UpdateCostText();
  filling_ = StartRoutine(StartSpawningRoutine());
}

void MainHouse::MyOnDestroy() {
  BasicHouse::MyOnDestroy();
  if (auto* registry = EntitiesManager::Instance()) {
    if (registry->MainHouse.Refers(this)) registry->MainHouse.Reset();
    registry->Village.Main.Release(*this);
    registry->Village.WarriorReplacementAsked.Unsubscribe(this, &MainHouse::SpawnWarriorWithDelay);
  }
}

VillageState::MainHouseFigures MainHouse::Figures() const { return {Level(), spawnPosition}; }

void MainHouse::PublishFigures() {
  if (EntitiesManager* registry = registry_.Get()) registry->Village.Main.Update(*this, Figures());
}

void MainHouse::UpdateCitizenCountText() {
  if (!MainHouseModel) return;
  const std::string text = std::to_string(MainHouseModel->CitizensCount());
  for (const auto& label : citizenCountTexts) {
    if (label) label->SetText(text);
  }
}

void MainHouse::UpdateCitizensCount() {
  if (!MainHouseData) return;
  // The batch size is the record's, not the model's (the two never differ in play).
  SpawnCitizen(MainHouseData->CitizensIncreaseValue, CitizenTemplate);
  SpawnCitizen(MainHouseData->CitizensIncreaseValue, WarriorTemplate);
}

void MainHouse::ResumeFilling() {
  // A filling stopped by the cap below the target goes on once the cap has
  // risen with the level; one that reached the target ends at its first test.
  if (filling_.Running() || !Object().ActiveInHierarchy()) return;
  filling_ = StartRoutine(StartSpawningRoutine());
}

void MainHouse::SpawnCitizen(int count, const TemplateRef& tmpl) {
  if (!tmpl) {
    Log::Warning("MainHouse has no template to spawn; nothing is added");
    return;
  }
  const long long cap = 2LL * Level();
  if (const EntitiesManager* registry = EntitiesManager::Instance()) {
    // Equality, tested once before the batch: a count below the cap lets the
    // whole batch through.
    if (tmpl.Get() == CitizenTemplate.Get() && static_cast<long long>(registry->Citizens.size()) == cap) {
      Log::Warning("Max number of citizens on scene, but you are trying to spawn another one");
      return;
    }
    if (tmpl.Get() == WarriorTemplate.Get() && static_cast<long long>(registry->Warriors.size()) == cap) {
      Log::Warning("Max number of warriors on scene, but you are trying to spawn another one");
      return;
    }
  }
  const Vec3 at = SpawnPosition().Position();
  for (int i = 0; i < count; ++i) tmpl->Instantiate(GetScene(), at, Quat::Identity());
}

void MainHouse::SpawnWarriorWithDelay(float delay) { StartRoutine(SpawnWarriorRoutine(delay)); }

Routine MainHouse::SpawnWarriorRoutine(float delay) {
  co_await WaitSeconds(delay > 0 ? delay : 0.f);
  SpawnCitizen(1, WarriorTemplate);
}

Routine MainHouse::StartSpawningRoutine() {
  for (;;) {
    const EntitiesManager* registry = EntitiesManager::Instance();
    if (!registry || !MainHouseModel) co_return;
    const size_t before = registry->Citizens.size();
    if (static_cast<long long>(before) >= MainHouseModel->CitizensCount()) co_return;
    UpdateCitizensCount();
    // A batch that added no citizen (the cap reached below the target, or a
    // template that spawns no citizen) would be retried every frame for ever;
    // filling ends here and resumes when an upgrade raises the cap.
    if (registry->Citizens.size() <= before) co_return;
    co_await NextFrame();
  }
}

}  // namespace hg
