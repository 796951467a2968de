#pragma once
// The bank: trades one resource for the other at the rate of its level. Its
// panel has two buttons, wood-to-money and money-to-wood, each interactable
// only while the wallet holds at least what that trade pays; labels and
// buttons follow every wallet change.
//
// Content: BankHouseData (the record, also authored as BasicHouseData),
// woodToMoneyButton and moneyToWoodButton (buttons bound to the actions
// "ConvertWoodToMoney" and "ConvertMoneyToWood"), transactionText, woodText,
// moneyResultText, moneyText, woodResultText (labels, bare numbers).
#include <optional>
#include <string>

#include "buildings/BankHouseData.h"
#include "buildings/BankHouseModel.h"
#include "buildings/BasicHouse.h"
#include "buildings/TradeRepeat.h"
#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/TuningAsset.h"
#include "platform/scene/UiButton.h"

namespace hg {

/// The bank's two trades: wood for money (sell) and money for wood (buy).
enum class BankTrade { SellWood, BuyWood };

class BankHouse : public BasicHouse {
 public:
  /// The bank's tuning record (authored).
  TuningRef<hg::BankHouseData> BankHouseData;

  /// The bank's level; 1 before the saved state arrives.
  int Level() const;
  /// The bank's model, or nullptr before the saved state arrives.
  const hg::BankHouseModel* BankModel() const { return BankHouseModel; }

  /// The wood-to-money button's action: pays WoodCount wood, receives
  /// MoneyResultCount money. Checks nothing (the button is the guard).
  void ConvertWoodToMoney();
  /// The money-to-wood button's action: pays MoneyCount money, receives
  /// WoodResultCount wood. Checks nothing (the button is the guard).
  void ConvertMoneyToWood();

  /// Holds the trade's button down as a finger does (the panel must be
  /// open): one trade now, then repeats at TradeRepeat's pace, 2 to 20 a
  /// second, while held. Every repeat is one trade by the bank's rules: the
  /// first the wallet cannot pay ends the hold. Holding one trade lets go of
  /// the other. False, with nothing traded, when the button refuses (panel
  /// closed, behind the menu, or greyed: a greyed one answers the refusal).
  bool HoldTrade(BankTrade trade);
  /// Lets go of the held button; nothing when none is held.
  void ReleaseTrade();
  /// The trade held down now, if any.
  std::optional<BankTrade> HeldTrade() const;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void MyOnDestroy() override;
  /// The trades a held button has made due.
  void EachFrame() override;
  const hg::BasicHouseData* OwnRecord() const override { return BankHouseData.Get(); }

 private:
  void UpdateTransactionValueText();
  void UpdateButtonsText();
  void UpdateInteractabilityOfTransactionButtons();
  UiButton* ButtonOf(BankTrade trade) const;
  /// Whether the wallet holds what `trade` pays (the button's own rule).
  bool CanPay(BankTrade trade) const;
  /// What a greyed trade button says: the price against what the wallet holds.
  std::string TradeRefusal(BankTrade trade) const;
  void StartHold(BankTrade trade);
  void StopHold(BankTrade trade);
  void Trade(BankTrade trade);

  hg::BankHouseModel* BankHouseModel = nullptr;  // owned by the base as its model
  Ref<UiButton> woodToMoneyButton;
  Ref<UiButton> moneyToWoodButton;
  Ref<TextLabel> transactionText;
  Ref<TextLabel> woodText;
  Ref<TextLabel> moneyResultText;
  Ref<TextLabel> moneyText;
  Ref<TextLabel> woodResultText;
  TradeRepeat repeat_;
  BankTrade heldTrade_ = BankTrade::SellWood;  // meaningful while repeat_ is held
  // The hub and registry this bank subscribed to and registered in; tested
  // for liveness at teardown (either may already be gone).
  Ref<EventManager> hub_;
};

}  // namespace hg
