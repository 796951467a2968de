/*
 * Keeps the house's model, its slot in the village figures and its damage labels in step. Waking
 * builds the model from the record, hands it to the base and claims the slot with the first
 * figures; after that, a HouseUpgraded event writes the figures again and redraws the labels.
 * Start repeats both steps, and destruction drops the two subscriptions.
 */
#include "buildings/TowersHouse.h"

#include <memory>
#include <string>

#include "core/EntitiesManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {

void TowersHouse::VisitFields(FieldVisitor& v) {
  BasicHouse::VisitFields(v);
  v.Field("TowersHouseData", TowersHouseData);
  v.Field("dmgTexts", dmgTexts);
}

int TowersHouse::Level() const {
  return TowersHouseModel && TowersHouseModel->HasData() ? TowersHouseModel->Level() : 1;
}
int TowersHouse::Damage() const { return TowersHouseModel ? TowersHouseModel->Damage() : 0; }

void TowersHouse::OnAwake() {
  if (!TowersHouseData) {
    Log::Warning("TowersHouse on '" + Object().Name() + "' has no TowersHouseData; default values are used");
    TowersHouseData.Set(std::make_shared<hg::TowersHouseData>());
  }
  auto model = std::make_unique<hg::TowersHouseModel>(*TowersHouseData);
  model->HouseUpgraded.Subscribe(this, &TowersHouse::PublishFigures);
  model->HouseUpgraded.Subscribe(this, &TowersHouse::UpdatePropertiesText);
  // The raw pointer is taken before the move below, which leaves `model` empty and the base as
  // owner.
  TowersHouseModel = model.get();
  BasicHouseModel = std::move(model);
  BasicHouse::OnAwake();
  if (auto* registry = EntitiesManager::Instance()) {
    registry->TowersHouse = this;
    registry->Village.Towers.Claim(*this, Figures());
    // Set only after the claim, so an upgrade event raised before this point publishes nothing.
    registry_.Set(registry);
  }
  UpdatePropertiesText();
}

void TowersHouse::OnStart() {
  BasicHouse::OnStart();
  PublishFigures();  // the saved state may have just arrived
  UpdatePropertiesText();
}

void TowersHouse::MyOnDestroy() {
  BasicHouse::MyOnDestroy();
  // Null if OnAwake never ran; there is then no subscription to drop.
  if (!TowersHouseModel) return;
  TowersHouseModel->HouseUpgraded.Unsubscribe(this, &TowersHouse::PublishFigures);
  TowersHouseModel->HouseUpgraded.Unsubscribe(this, &TowersHouse::UpdatePropertiesText);
}

VillageState::TowersFigures TowersHouse::Figures() const { return {Level(), Damage()}; }

void TowersHouse::PublishFigures() {
  if (EntitiesManager* registry = registry_.Get()) registry->Village.Towers.Update(*this, Figures());
}

void TowersHouse::UpdatePropertiesText() {
  if (!TowersHouseModel) return;
  const std::string text = std::to_string(TowersHouseModel->Damage());
  for (const auto& label : dmgTexts) {
    if (label) label->SetText(text);
  }
}

}  // namespace hg
