#pragma once
// The bank's numbers and its two trades. Both trades pay TransactionValue x
// TransactionValueKoeff units of one resource and receive TransactionValueKoeff
// units of the other; each level multiplies the transaction value by a factor
// (single precision, truncated), so trading gets cheaper, down to a value of 1
// and no lower (a value of 0 would trade nothing). Only the level is
// saved; the rate and the four amounts follow from it.
#include "buildings/BankHouseData.h"
#include "buildings/BasicHouseModel.h"

namespace hg {

class BankHouseModel : public BasicHouseModel {
 public:
  /// The base figures, then this kind's own (see BasicHouseModel::Figures).
  std::vector<Figure> Figures() const override;
  /// Base construction, then the three rate values of the record and the four amounts.
  explicit BankHouseModel(const BankHouseData& data);

  /// Units paid per unit received at the current level (1 from level 10 on
  /// with the defaults; 0 only when authored so).
  int TransactionValue() const { return transactionValue; }
  /// Units received per trade.
  int TransactionValueKoeff() const { return transactionValueKoeff; }
  /// Per-level factor of the transaction value.
  float TransactionValueDecreaseValue() const { return transactionValueDecreaseValue; }
  /// Wood paid by the wood-to-money trade.
  int WoodCount() const { return woodCount; }
  /// Money received by the wood-to-money trade.
  int MoneyResultCount() const { return moneyResultCount; }
  /// Money paid by the money-to-wood trade.
  int MoneyCount() const { return moneyCount; }
  /// Wood received by the money-to-wood trade.
  int WoodResultCount() const { return woodResultCount; }

  /// Wallet: wood -= WoodCount (clamped at 0), then money += MoneyResultCount.
  /// Does not check the wallet (the view's button is the guard); nothing without a wallet.
  void ConvertWoodToMoney();
  /// Wallet: money -= MoneyCount (clamped at 0), then wood += WoodResultCount.
  /// Does not check the wallet; nothing without a wallet.
  void ConvertMoneyToWood();

  /// The base fields, then the three rate values of this model.
  void Save(BankHouseData& data) const;

 protected:
  void InitLevelDependantData() override;
  void Upgrade() override;

 private:
  // The four trade amounts from the current rate (integer arithmetic).
  void SetResources();
  // One level's step of the transaction value.
  int NextTransactionValue(int value) const;

  int transactionValue;
  int transactionValueKoeff;
  float transactionValueDecreaseValue;
  int woodCount = 0;
  int moneyResultCount = 0;
  int moneyCount = 0;
  int woodResultCount = 0;
};

}  // namespace hg
