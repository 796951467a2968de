/*
 * Connects the towers house's model to its damage labels and to the village's figures. Waking
 * claims the village slot, and starting or completing an upgrade rewrites it and redraws the
 * labels. Unlike the smithy, it announces no level on an upgrade.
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
  TowersHouseModel = AwakeAs<hg::TowersHouseModel>("TowersHouse", "TowersHouseData", TowersHouseData,
      {.listen = [this](hg::TowersHouseModel& model) {
         ListenToModel(model.HouseUpgraded, this, &TowersHouse::PublishFigures);
         ListenToModel(model.HouseUpgraded, this, &TowersHouse::UpdatePropertiesText);
       },
       .claim = [this](EntitiesManager& registry) {
         registry.TowersHouse = this;
         // Before a model exists the claimed figures are level 1 and damage 0.
         registry.Village.Towers.Claim(*this, Figures());
       },
       .refresh = [this] { UpdatePropertiesText(); }});
}

void TowersHouse::OnStart() {
  BasicHouse::OnStart();
  PublishFigures();  // the saved state may have just arrived
  UpdatePropertiesText();
}

VillageState::TowersFigures TowersHouse::Figures() const { return {Level(), Damage()}; }

// Cannonball blasts take their damage from this slot, not from the model, so a change of damage
// reaches them only once it is published here.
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
