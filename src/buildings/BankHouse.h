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
#include "buildings/BankHouseData.h"
#include "buildings/BankHouseModel.h"
#include "buildings/BasicHouse.h"
#include "core/EntitiesManager.h"
#include "core/EventManager.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TextLabel.h"
#include "platform/scene/TuningAsset.h"
#include "platform/scene/UiButton.h"

namespace hg {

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

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnAwake() override;
  void OnStart() override;
  void MyOnDestroy() override;
  const hg::BasicHouseData* OwnRecord() const override { return BankHouseData.Get(); }

 private:
  void UpdateTransactionValueText();
  void UpdateButtonsText();
  void UpdateInteractabilityOfTransactionButtons();

  hg::BankHouseModel* BankHouseModel = nullptr;  // owned by the base as its model
  Ref<UiButton> woodToMoneyButton;
  Ref<UiButton> moneyToWoodButton;
  Ref<TextLabel> transactionText;
  Ref<TextLabel> woodText;
  Ref<TextLabel> moneyResultText;
  Ref<TextLabel> moneyText;
  Ref<TextLabel> woodResultText;
  // The hub and registry this bank subscribed to and registered in; tested
  // for liveness at teardown (either may already be gone).
  Ref<EventManager> hub_;
  Ref<EntitiesManager> registry_;
};

}  // namespace hg
