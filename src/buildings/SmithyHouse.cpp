/*
 * Connects the smithy's model to its labels and to the village's figures. OnAwake builds the model
 * from the record, subscribes to its upgrades and claims the village slot; OnStart publishes and
 * redraws again once the base has started. After that HouseUpgraded drives the changes: it
 * rewrites the slot and the labels and announces the new level. There is no routine here, so
 * nothing changes between upgrades.
 */
#include "buildings/SmithyHouse.h"

#include <memory>
#include <string>

#include "core/EntitiesManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {

// An unset label is skipped, so a panel need not show all the bonuses.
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

int SmithyHouse::Level() const {
  // A model without data reports level 1, while the bonuses below depend just on the model being
  // there.
  return SmithyHouseModel && SmithyHouseModel->HasData() ? SmithyHouseModel->Level() : 1;
}
int SmithyHouse::AdditionalStrength() const { return SmithyHouseModel ? SmithyHouseModel->AdditionalStrength() : 0; }
int SmithyHouse::AdditionalHP() const { return SmithyHouseModel ? SmithyHouseModel->AdditionalHP() : 0; }
int SmithyHouse::AdditionalWood() const { return SmithyHouseModel ? SmithyHouseModel->AdditionalWood() : 0; }
int SmithyHouse::AdditionalMoney() const { return SmithyHouseModel ? SmithyHouseModel->AdditionalMoney() : 0; }

void SmithyHouse::OnAwake() {
  if (!SmithyHouseData) {
    Log::Warning("SmithyHouse on '" + Object().Name() + "' has no SmithyHouseData; default values are used");
    // The record is dereferenced to build the model, so a default one must stand in before that.
    SmithyHouseData.Set(std::make_shared<hg::SmithyHouseData>());
  }
  auto model = std::make_unique<hg::SmithyHouseModel>(*SmithyHouseData);
  model->HouseUpgraded.Subscribe(this, &SmithyHouse::PublishFigures);
  model->HouseUpgraded.Subscribe(this, &SmithyHouse::UpdatePropertiesText);
  model->HouseUpgraded.Subscribe(this, &SmithyHouse::AnnounceLevel);
  // Taken before the move, since the local pointer is empty afterwards.
  SmithyHouseModel = model.get();
  BasicHouseModel = std::move(model);
  BasicHouse::OnAwake();
  if (auto* registry = EntitiesManager::Instance()) {
    registry->SmithyHouse = this;
    // Claims the slot with the figures known so far; OnStart and later upgrades overwrite them
    // through Update.
    registry->Village.Smithy.Claim(*this, Figures());
    registry_.Set(registry);
  }
  UpdatePropertiesText();
}

void SmithyHouse::OnStart() {
  BasicHouse::OnStart();
  PublishFigures();  // the saved state may have just arrived
  UpdatePropertiesText();
}

void SmithyHouse::MyOnDestroy() {
  BasicHouse::MyOnDestroy();
  // A smithy destroyed before it woke has no model and so no subscriptions to remove.
  if (!SmithyHouseModel) return;
  SmithyHouseModel->HouseUpgraded.Unsubscribe(this, &SmithyHouse::PublishFigures);
  SmithyHouseModel->HouseUpgraded.Unsubscribe(this, &SmithyHouse::UpdatePropertiesText);
  SmithyHouseModel->HouseUpgraded.Unsubscribe(this, &SmithyHouse::AnnounceLevel);
}

void SmithyHouse::UpdatePropertiesText() {
  if (!SmithyHouseModel) return;
  for (const auto& label : strengthTexts) Show(label, SmithyHouseModel->AdditionalStrength());
  Show(hpText, SmithyHouseModel->AdditionalHP());
  Show(woodText, SmithyHouseModel->AdditionalWood());
  Show(moneyText, SmithyHouseModel->AdditionalMoney());
}

VillageState::SmithyFigures SmithyHouse::Figures() const {
  // The values are matched by position and are all ints, so a swapped pair would still compile;
  // keep the order of SmithyFigures.
  return {Level(), AdditionalStrength(), AdditionalHP(), AdditionalWood(), AdditionalMoney()};
}

void SmithyHouse::PublishFigures() {
  // Writes through the registry remembered in OnAwake, where the slot was claimed; if none was
  // found, or it is gone, nothing is written.
  if (EntitiesManager* registry = registry_.Get()) registry->Village.Smithy.Update(*this, Figures());
}

void SmithyHouse::AnnounceLevel() {
  // The announcement goes to whichever registry is current, unlike the figures.
  auto* registry = EntitiesManager::Instance();
  if (!registry) return;
  registry->Village.SmithyUpgraded.Raise(Level());
}

}  // namespace hg
