#include "buildings/SawmillHouse.h"

#include <memory>
#include <string>

#include "core/EntitiesManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {

// A label left unset in the content is skipped, so the panel may show fewer numbers.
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
  // The model can exist before it has data, so both are checked before its level is read.
  return SawmillHouseModel && SawmillHouseModel->HasData() ? SawmillHouseModel->Level() : 1;
}

void SawmillHouse::OnAwake() {
  SawmillHouseModel = AwakeAs<hg::SawmillHouseModel>("SawmillHouse", "SawmillHouseData", SawmillHouseData,
      {.listen = [this](hg::SawmillHouseModel& model) {
         ListenToModel(model.HouseUpgraded, this, &SawmillHouse::PublishFigures);
         ListenToModel(model.HouseUpgraded, this, &SawmillHouse::UpdatePropertiesText);
         ListenToModel(model.HouseUpgraded, this, &SawmillHouse::AnnounceLevel);
         ListenToModel(model.AvailableWoodUpdated, this, &SawmillHouse::UpdateAvailableWoodText);
       },
       .claim = [this](EntitiesManager& registry) {
         registry.SawmillHouse = this;
         registry.Village.Sawmill.Claim(*this, Figures());
       },
       .refresh = [this] { UpdatePropertiesText(); }});
}

void SawmillHouse::OnStart() {
  BasicHouse::OnStart();
  PublishFigures();  // the saved state may have just arrived
  UpdatePropertiesText();
  // Does nothing when OnEnable has already started the routine.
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

void SawmillHouse::TakeAvailableWood() {
  if (SawmillHouseModel) SawmillHouseModel->TakeAvailableWood();
}

// Only a standing sawmill keeps a store: a site's sawmill fills one step of
// wood at scene start that nobody can ever collect before it is built.
std::optional<int> SawmillHouse::Store() const {
  if (!SawmillHouseModel || !SawmillHouseModel->Data() || !SawmillHouseModel->Data()->WasBuilt) return std::nullopt;
  return SawmillHouseModel->AvailableWood();
}

bool SawmillHouse::RestoreStore(int wood) {
  if (!Store()) return false;
  SawmillHouseModel->RestoreAvailableWood(wood);
  return true;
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

VillageState::SawmillFigures SawmillHouse::Figures() const { return {Level(), AdditionalWood()}; }

void SawmillHouse::PublishFigures() {
  if (EntitiesManager* registry = registry_.Get()) registry->Village.Sawmill.Update(*this, Figures());
}

void SawmillHouse::AnnounceLevel() {
  // Raises the event on the current registry, not on the remembered one that PublishFigures uses.
  auto* registry = EntitiesManager::Instance();
  if (!registry) return;
  registry->Village.SawmillUpgraded.Raise(Level());
}

}  // namespace hg
