#include "buildings/SawmillHouse.h"

#include <memory>
#include <string>

#include "core/EntitiesManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"
#include "units/Citizen.h"

namespace hg {
namespace {

void Show(const Ref<TextLabel>& label, int value) {
  if (label) label->SetText(std::to_string(value));
}

}  // namespace

void SawmillHouse::VisitFields(FieldVisitor& v) {
  BasicHouse::VisitFields(v);
  v.Field("SawmillHouseData", SawmillHouseData);
  v.Field("capacityText", capacityText);
  v.Field("woodPerSecondText", woodPerSecondText);
  v.Field("additionalWoodText", additionalWoodText);
  v.Field("availableWoodTexts", availableWoodTexts);
}

int SawmillHouse::AdditionalWood() const { return SawmillHouseModel ? SawmillHouseModel->AdditionalWood() : 0; }

int SawmillHouse::Level() const {
  return SawmillHouseModel && SawmillHouseModel->HasData() ? SawmillHouseModel->Level() : 1;
}

void SawmillHouse::OnAwake() {
  if (!SawmillHouseData) {
    Log::Warning("SawmillHouse on '" + Object().Name() + "' has no SawmillHouseData; default values are used");
    SawmillHouseData.Set(std::make_shared<hg::SawmillHouseData>());
  }
  auto model = std::make_unique<hg::SawmillHouseModel>(*SawmillHouseData);
  model->HouseUpgraded.Subscribe(this, &SawmillHouse::UpdatePropertiesText);
  model->HouseUpgraded.Subscribe(this, &SawmillHouse::UpdateCitizens);
  model->AvailableWoodUpdated.Subscribe(this, &SawmillHouse::UpdateAvailableWoodText);
  SawmillHouseModel = model.get();
  BasicHouseModel = std::move(model);
  BasicHouse::OnAwake();
  if (auto* registry = EntitiesManager::Instance()) registry->SawmillHouse = this;
  UpdatePropertiesText();
}

void SawmillHouse::OnStart() {
  BasicHouse::OnStart();
  UpdatePropertiesText();
  StartProducing();
}

void SawmillHouse::OnEnable() { StartProducing(); }

void SawmillHouse::OnDisable() {
  // Deactivation has already ended the routine; only the handle is dropped.
  producingWoodRoutine = RoutineHandle();
}

void SawmillHouse::StartProducing() {
  // Before InitState (as the sawmill is copied in) there is no model yet, and
  // a routine cannot start on an inactive object.
  if (producingWoodRoutine.Running() || !SawmillHouseModel || !Object().ActiveInHierarchy()) return;
  producingWoodRoutine = StartRoutine(SawmillHouseModel->ProducingWood());
}

void SawmillHouse::MyOnDestroy() {
  BasicHouse::MyOnDestroy();
  if (!SawmillHouseModel) return;
  SawmillHouseModel->HouseUpgraded.Unsubscribe(this, &SawmillHouse::UpdatePropertiesText);
  SawmillHouseModel->HouseUpgraded.Unsubscribe(this, &SawmillHouse::UpdateCitizens);
  SawmillHouseModel->AvailableWoodUpdated.Unsubscribe(this, &SawmillHouse::UpdateAvailableWoodText);
}

void SawmillHouse::TakeAvailableWood() {
  if (SawmillHouseModel) SawmillHouseModel->TakeAvailableWood();
}

void SawmillHouse::UpdatePropertiesText() {
  if (!SawmillHouseModel) return;
  Show(capacityText, SawmillHouseModel->Capacity());
  Show(woodPerSecondText, SawmillHouseModel->WoodPerSecond());
  Show(additionalWoodText, SawmillHouseModel->AdditionalWood());
  UpdateAvailableWoodText();
}

void SawmillHouse::UpdateAvailableWoodText() {
  if (!SawmillHouseModel) return;
  for (const auto& label : availableWoodTexts) Show(label, SawmillHouseModel->AvailableWood());
}

void SawmillHouse::UpdateCitizens() {
  auto* registry = EntitiesManager::Instance();
  if (!registry) return;
  const int level = Level();
  // A copy: a citizen's Upgrade must not be able to disturb the walk.
  const auto citizens = registry->Citizens;
  for (const auto& citizen : citizens) {
    if (Citizen* c = citizen.Get()) c->Upgrade(level);
  }
}

}  // namespace hg
