/*
 * Connects the smithy's model to its panel labels and to the village's figures. On waking it
 * obtains the model, subscribes to its upgrades and claims the village slot; on start it publishes
 * and draws again. Each completed upgrade then rewrites the slot, refreshes the labels and
 * announces the new level. Until there is a model, the getters fall back to level 1 and zero
 * bonuses.
 */
#include "buildings/SmithyHouse.h"

#include <memory>
#include <string>

#include "core/EntitiesManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {

void Show(const Ref<TextLabel>& label, int value) {
  if (label) label->SetText(std::to_string(value));
}

}  // namespace

void SmithyHouse::VisitFields(FieldVisitor& v) {
  BasicHouse::VisitFields(v);
  v.Field("SmithyHouseData", SmithyHouseData);
  v.Field("strengthTexts", strengthTexts);
  v.Field("hpText", hpText);
  v.Field("woodText", woodText);
  v.Field("moneyText", moneyText);
}

// A model alone is not enough here: until HasData is true the level reads as 1, while the bonuses
// come from the model as soon as it exists.
int SmithyHouse::Level() const {
  return SmithyHouseModel && SmithyHouseModel->HasData() ? SmithyHouseModel->Level() : 1;
}
int SmithyHouse::AdditionalStrength() const { return SmithyHouseModel ? SmithyHouseModel->AdditionalStrength() : 0; }
int SmithyHouse::AdditionalHP() const { return SmithyHouseModel ? SmithyHouseModel->AdditionalHP() : 0; }
int SmithyHouse::AdditionalWood() const { return SmithyHouseModel ? SmithyHouseModel->AdditionalWood() : 0; }
int SmithyHouse::AdditionalMoney() const { return SmithyHouseModel ? SmithyHouseModel->AdditionalMoney() : 0; }

void SmithyHouse::OnAwake() {
  // The hg:: prefix is needed because inside this class the plain name means the member pointer,
  // not the type.
  SmithyHouseModel = AwakeAs<hg::SmithyHouseModel>("SmithyHouse", "SmithyHouseData", SmithyHouseData,
      {.listen = [this](hg::SmithyHouseModel& model) {
         // Publishing is registered ahead of announcing so that followers of the announcement can
         // find the new figures in the slot.
         ListenToModel(model.HouseUpgraded, this, &SmithyHouse::PublishFigures);
         ListenToModel(model.HouseUpgraded, this, &SmithyHouse::UpdatePropertiesText);
         ListenToModel(model.HouseUpgraded, this, &SmithyHouse::AnnounceLevel);
       },
       .claim = [this](EntitiesManager& registry) {
         registry.SmithyHouse = this;
         registry.Village.Smithy.Claim(*this, Figures());
       },
       .refresh = [this] { UpdatePropertiesText(); }});
}

void SmithyHouse::OnStart() {
  BasicHouse::OnStart();
  PublishFigures();  // the saved state may have just arrived
  UpdatePropertiesText();
}

void SmithyHouse::UpdatePropertiesText() {
  // Without a model the labels keep their present text instead of showing zeros.
  if (!SmithyHouseModel) return;
  for (const auto& label : strengthTexts) Show(label, SmithyHouseModel->AdditionalStrength());
  Show(hpText, SmithyHouseModel->AdditionalHP());
  Show(woodText, SmithyHouseModel->AdditionalWood());
  Show(moneyText, SmithyHouseModel->AdditionalMoney());
}

VillageState::SmithyFigures SmithyHouse::Figures() const {
  // Values are matched by position, so this order must follow the fields of SmithyFigures.
  return {Level(), AdditionalStrength(), AdditionalHP(), AdditionalWood(), AdditionalMoney()};
}

void SmithyHouse::PublishFigures() {
  if (EntitiesManager* registry = registry_.Get()) registry->Village.Smithy.Update(*this, Figures());
}

void SmithyHouse::AnnounceLevel() {
  auto* registry = EntitiesManager::Instance();
  if (!registry) return;
  registry->Village.SmithyUpgraded.Raise(Level());
}

}  // namespace hg
