/*
 * Connects the bank's panel to its model: labels show the model's conversion amounts, and each
 * exchange button is enabled only while the player holds enough to pay. OnAwake makes the model,
 * hands it to the base class and subscribes the refresh methods to upgrades and to wood and money
 * changes; MyOnDestroy undoes those subscriptions. The Convert methods only pass the request on to
 * the model, so the panel catches up through the events.
 */
#include "buildings/BankHouse.h"

#include <memory>
#include <string>

#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "core/Player.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"

namespace hg {
namespace {

void Show(const Ref<TextLabel>& label, int value) {
  if (label) label->SetText(std::to_string(value));
}

}  // namespace

void BankHouse::VisitFields(FieldVisitor& v) {
  BasicHouse::VisitFields(v);
  v.Field("BankHouseData", BankHouseData);
  v.Field("woodToMoneyButton", woodToMoneyButton);
  v.Field("moneyToWoodButton", moneyToWoodButton);
  v.Field("transactionText", transactionText);
  v.Field("woodText", woodText);
  v.Field("moneyResultText", moneyResultText);
  v.Field("moneyText", moneyText);
  v.Field("woodResultText", woodResultText);
}

// Reads as level 1 until the model exists and has data.
int BankHouse::Level() const {
  return BankHouseModel && BankHouseModel->HasData() ? BankHouseModel->Level() : 1;
}

void BankHouse::OnAwake() {
  if (!BankHouseData) {
    Log::Warning("BankHouse on '" + Object().Name() + "' has no BankHouseData; default values are used");
    // The hg:: prefix is needed because the member BankHouseData hides the type of the same name.
    BankHouseData.Set(std::make_shared<hg::BankHouseData>());
  }
  auto model = std::make_unique<hg::BankHouseModel>(*BankHouseData);
  model->HouseUpgraded.Subscribe(this, &BankHouse::UpdateTransactionValueText);
  model->HouseUpgraded.Subscribe(this, &BankHouse::UpdateButtonsText);
  model->HouseUpgraded.Subscribe(this, &BankHouse::UpdateInteractabilityOfTransactionButtons);
  // This pointer is taken before the move empties the local one. It does not own the model, which
  // lives as long as BasicHouseModel keeps it.
  BankHouseModel = model.get();
  BasicHouseModel = std::move(model);
  BasicHouse::OnAwake();
  if (auto* hub = EventManager::Instance()) {
    hub->onWoodUpdate().Subscribe(this, &BankHouse::UpdateButtonsText);
    hub->onWoodUpdate().Subscribe(this, &BankHouse::UpdateInteractabilityOfTransactionButtons);
    hub->onMoneyUpdate().Subscribe(this, &BankHouse::UpdateButtonsText);
    hub->onMoneyUpdate().Subscribe(this, &BankHouse::UpdateInteractabilityOfTransactionButtons);
    // The hub is remembered so that MyOnDestroy unsubscribes from this same one, whatever Instance
    // returns by then.
    hub_.Set(hub);
  }
  if (auto* registry = EntitiesManager::Instance()) {
    registry->BankHouse = this;
    registry_.Set(registry);
  }
  UpdateTransactionValueText();
  UpdateButtonsText();
}

// Repeats the texts after the base class has started and sets the button states, which OnAwake
// leaves alone.
void BankHouse::OnStart() {
  BasicHouse::OnStart();
  UpdateTransactionValueText();
  UpdateButtonsText();
  UpdateInteractabilityOfTransactionButtons();
}

// Mirrors OnAwake line by line: a handler subscribed there needs its removal here, or the event
// would keep a reference to a destroyed bank.
void BankHouse::MyOnDestroy() {
  BasicHouse::MyOnDestroy();
  if (BankHouseModel) {
    BankHouseModel->HouseUpgraded.Unsubscribe(this, &BankHouse::UpdateTransactionValueText);
    BankHouseModel->HouseUpgraded.Unsubscribe(this, &BankHouse::UpdateButtonsText);
    BankHouseModel->HouseUpgraded.Unsubscribe(this, &BankHouse::UpdateInteractabilityOfTransactionButtons);
  }
  if (EventManager* hub = hub_.Get()) {
    hub->onWoodUpdate().Unsubscribe(this, &BankHouse::UpdateButtonsText);
    hub->onWoodUpdate().Unsubscribe(this, &BankHouse::UpdateInteractabilityOfTransactionButtons);
    hub->onMoneyUpdate().Unsubscribe(this, &BankHouse::UpdateButtonsText);
    hub->onMoneyUpdate().Unsubscribe(this, &BankHouse::UpdateInteractabilityOfTransactionButtons);
  }
  // Only this bank's own entry is cleared; a bank registered later keeps its slot.
  if (EntitiesManager* registry = registry_.Get(); registry && registry->BankHouse.Refers(this)) {
    registry->BankHouse.Reset();
  }
}

void BankHouse::ConvertWoodToMoney() {
  if (BankHouseModel) BankHouseModel->ConvertWoodToMoney();
}

void BankHouse::ConvertMoneyToWood() {
  if (BankHouseModel) BankHouseModel->ConvertMoneyToWood();
}

void BankHouse::UpdateTransactionValueText() {
  if (BankHouseModel) Show(transactionText, BankHouseModel->TransactionValue());
}

void BankHouse::UpdateButtonsText() {
  if (!BankHouseModel) return;
  Show(woodText, BankHouseModel->WoodCount());
  Show(moneyResultText, BankHouseModel->MoneyResultCount());
  Show(moneyText, BankHouseModel->MoneyCount());
  Show(woodResultText, BankHouseModel->WoodResultCount());
}

void BankHouse::UpdateInteractabilityOfTransactionButtons() {
  if (!BankHouseModel) return;
  // Holding exactly the amount is enough: with a WoodCount of 10, 10 wood enables the button and 9
  // does not. Without a player both buttons are disabled.
  const Player* wallet = Player::Instance();
  if (woodToMoneyButton) woodToMoneyButton->SetInteractable(wallet && wallet->Wood >= BankHouseModel->WoodCount());
  if (moneyToWoodButton) moneyToWoodButton->SetInteractable(wallet && wallet->Money >= BankHouseModel->MoneyCount());
}

}  // namespace hg
