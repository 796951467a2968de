/*
 * Connects the bank's panel to its model and to the wallet. OnAwake creates the model and
 * subscribes the refresh methods to level changes and to wallet changes, so prices, captions and
 * button states follow both. Holding a button goes through StartHold, which trades at once;
 * EachFrame then runs the repeats that repeat_ reports as due, until StopHold or ReleaseTrade ends
 * the hold. The model's trades do not look at the wallet, so CanPay must come before each repeat.
 */
#include "buildings/BankHouse.h"

#include <memory>
#include <string>

#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "core/Player.h"
#include "interaction/NoticeManager.h"
#include "platform/scene/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/UiModal.h"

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

int BankHouse::Level() const {
  return BankHouseModel && BankHouseModel->HasData() ? BankHouseModel->Level() : 1;
}

void BankHouse::OnAwake() {
  BankHouseModel = AwakeAs<hg::BankHouseModel>("BankHouse", "BankHouseData", BankHouseData,
                                                {.listen = [this](hg::BankHouseModel& model) {
                                                   // A new level changes the rate, and with it the
                                                   // trade amounts, so labels, captions and button
                                                   // states are worked out again.
                                                   ListenToModel(model.HouseUpgraded, this, &BankHouse::UpdateTransactionValueText);
                                                   ListenToModel(model.HouseUpgraded, this, &BankHouse::UpdateButtonsText);
                                                   ListenToModel(model.HouseUpgraded, this, &BankHouse::UpdateInteractabilityOfTransactionButtons);
                                                 },
                                                 .claim = [this](EntitiesManager& registry) { registry.BankHouse = this; },
                                                 .refresh = [this] {
                                                   UpdateTransactionValueText();
                                                   UpdateButtonsText();
                                                 }});
  if (auto* hub = EventManager::Instance()) {
    hub->onWoodUpdate().Subscribe(this, &BankHouse::UpdateButtonsText);
    hub->onWoodUpdate().Subscribe(this, &BankHouse::UpdateInteractabilityOfTransactionButtons);
    hub->onMoneyUpdate().Subscribe(this, &BankHouse::UpdateButtonsText);
    hub->onMoneyUpdate().Subscribe(this, &BankHouse::UpdateInteractabilityOfTransactionButtons);
    hub_.Set(hub);
  }
  for (BankTrade trade : {BankTrade::SellWood, BankTrade::BuyWood}) {
    if (UiButton* button = ButtonOf(trade)) {
      // The lambdas capture the trade by value, since the loop variable is gone by the time a
      // button calls them.
      button->BindHold([this, trade] { StartHold(trade); }, [this, trade] { StopHold(trade); });
      button->BindRefused([this, trade](UiButton& b) { Deny(&b.Object(), NoticeManager::kScreenShake, TradeRefusal(trade)); });
    }
  }
}

void BankHouse::OnStart() {
  BasicHouse::OnStart();
  // The base calls this once the saved level has been applied, and again from Start, so it must
  // stay a plain refresh that can run twice.
  UpdateTransactionValueText();
  UpdateButtonsText();
  UpdateInteractabilityOfTransactionButtons();
}

void BankHouse::MyOnDestroy() {
  BasicHouse::MyOnDestroy();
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

UiButton* BankHouse::ButtonOf(BankTrade trade) const {
  return trade == BankTrade::SellWood ? woodToMoneyButton.Get() : moneyToWoodButton.Get();
}

// Gives an empty text without a model and counts a missing wallet as 0. At level 1 with the
// default rate, a player with 4 wood reads "Needs 10 wood, you have 4".
std::string BankHouse::TradeRefusal(BankTrade trade) const {
  const Player* wallet = Player::Instance();
  if (!BankHouseModel) return {};
  const bool sell = trade == BankTrade::SellWood;
  const int price = sell ? BankHouseModel->WoodCount() : BankHouseModel->MoneyCount();
  const int held = wallet ? (sell ? wallet->Wood : wallet->Money) : 0;
  const char* what = sell ? " wood" : " money";
  return "Needs " + std::to_string(price) + what + ", you have " + std::to_string(held);
}

bool BankHouse::CanPay(BankTrade trade) const {
  const Player* wallet = Player::Instance();
  if (!wallet || !BankHouseModel) return false;
  return trade == BankTrade::SellWood ? wallet->Wood >= BankHouseModel->WoodCount()
                                      : wallet->Money >= BankHouseModel->MoneyCount();
}

void BankHouse::Trade(BankTrade trade) {
  if (trade == BankTrade::SellWood) {
    ConvertWoodToMoney();
  } else {
    ConvertMoneyToWood();
  }
}

// Checks the button before letting go of the other trade, so a missing button leaves a running
// hold alone. Press is used instead of StartHold because the button itself must be able to refuse.
bool BankHouse::HoldTrade(BankTrade trade) {
  UiButton* button = ButtonOf(trade);
  if (!button) return false;
  if (std::optional<BankTrade> held = HeldTrade(); held && *held != trade) ReleaseTrade();
  if (HeldTrade()) return true;
  return button->Press();
}

void BankHouse::ReleaseTrade() {
  if (!repeat_.Held()) return;
  if (UiButton* button = ButtonOf(heldTrade_)) button->Release();
  repeat_.Stop();
}

std::optional<BankTrade> BankHouse::HeldTrade() const {
  // heldTrade_ keeps its last value after a hold ends, so repeat_ alone tells whether it counts.
  if (!repeat_.Held()) return std::nullopt;
  return heldTrade_;
}

void BankHouse::StartHold(BankTrade trade) {
  heldTrade_ = trade;
  repeat_.Start(Now());
  // The trade of the press itself happens as the finger comes down.
  for (int due = repeat_.TakeDue(Now()); due > 0; --due) Trade(trade);
}

void BankHouse::StopHold(BankTrade trade) {
  // A late release of one button must not end a hold that has moved to the other: letting go of
  // SellWood leaves a running BuyWood hold as it is.
  if (repeat_.Held() && heldTrade_ == trade) repeat_.Stop();
}

void BankHouse::EachFrame() {
  if (!repeat_.Held()) return;
  UiButton* button = ButtonOf(heldTrade_);
  // A closed panel (or the menu over it) lets go of the button.
  if (!button || !button->Object().ActiveInHierarchy() || UiModal::Blocks(button->Object())) {
    ReleaseTrade();
    return;
  }
  // Several trades can fall due in one frame, and each changes the wallet, so payment is checked
  // again every time. With 25 wood, a price of 10 and three trades due, two go through and the
  // third finds 5 wood and ends the hold.
  for (int due = repeat_.TakeDue(Now()); due > 0; --due) {
    if (!CanPay(heldTrade_)) {
      ReleaseTrade();
      return;
    }
    Trade(heldTrade_);
  }
}

void BankHouse::UpdateTransactionValueText() {
  if (BankHouseModel) Show(transactionText, BankHouseModel->TransactionValue());
}

// At level 1 with the default rate of 10 the captions read "Sell 10 wood for 1 money" and "Buy 1
// wood for 10 money"; at level 2 the 10 becomes 9.
void BankHouse::UpdateButtonsText() {
  if (!BankHouseModel) return;
  Show(woodText, BankHouseModel->WoodCount());
  Show(moneyResultText, BankHouseModel->MoneyResultCount());
  Show(moneyText, BankHouseModel->MoneyCount());
  Show(woodResultText, BankHouseModel->WoodResultCount());
  // Each button says what it costs and what it gives.
  if (woodToMoneyButton) {
    woodToMoneyButton->SetCaption("Sell " + std::to_string(BankHouseModel->WoodCount()) + " wood for " +
                                  std::to_string(BankHouseModel->MoneyResultCount()) + " money");
  }
  if (moneyToWoodButton) {
    moneyToWoodButton->SetCaption("Buy " + std::to_string(BankHouseModel->WoodResultCount()) + " wood for " +
                                  std::to_string(BankHouseModel->MoneyCount()) + " money");
  }
}

void BankHouse::UpdateInteractabilityOfTransactionButtons() {
  if (!BankHouseModel) return;
  const Player* wallet = Player::Instance();
  // Uses the same comparison as CanPay, so a button greys at the point where a held repeat would
  // stop. Without a wallet both are disabled.
  if (woodToMoneyButton) woodToMoneyButton->SetInteractable(wallet && wallet->Wood >= BankHouseModel->WoodCount());
  if (moneyToWoodButton) moneyToWoodButton->SetInteractable(wallet && wallet->Money >= BankHouseModel->MoneyCount());
}

}  // namespace hg
