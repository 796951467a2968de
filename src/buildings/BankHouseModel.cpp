#include "buildings/BankHouseModel.h"

#include "core/GameEventFeed.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/Player.h"
#include "core/Saturating.h"

namespace hg {

BankHouseModel::BankHouseModel(const BankHouseData& data)
    : BasicHouseModel(data),
      transactionValue(data.TransactionValue),
      transactionValueKoeff(data.TransactionValueKoeff),
      transactionValueDecreaseValue(data.TransactionValueDecreaseValue) {
  SetResources();
}

void BankHouseModel::InitLevelDependantData() {
  BasicHouseModel::InitLevelDependantData();
  // Truncated at every step, not once at the end: 10 x 0.9 is exactly 9 in
  // single precision, and the next step starts from that 9.
  for (int i = 1; i < level(); ++i) transactionValue = NextTransactionValue(transactionValue);
  SetResources();
}

void BankHouseModel::Upgrade() {
  BasicHouseModel::Upgrade();
  transactionValue = NextTransactionValue(transactionValue);
  SetResources();
}

int BankHouseModel::NextTransactionValue(int value) const {
  const int next = LevelStep(value, transactionValueDecreaseValue);
  // With 0.9 the value truncates to 0 at level 11, and from then on every
  // trade would move nothing: a value that was at least 1 stays at least 1.
  return value >= 1 ? std::max(next, 1) : next;
}

void BankHouseModel::SetResources() {
  // The product is taken in 64 bits and kept inside the int range, so an
  // authored rate can never overflow.
  const std::int64_t product = std::int64_t{transactionValue} * transactionValueKoeff;
  woodCount = Saturate(product);
  // A rate of 0 makes every amount 0 instead of dividing by it; INT_MIN / -1
  // is kept from overflowing by the 64-bit quotient.
  const std::int64_t quotient = transactionValue == 0 ? 0 : std::int64_t{woodCount} / transactionValue;
  moneyResultCount = Saturate(quotient);
  moneyCount = woodCount;
  woodResultCount = moneyResultCount;
}

void BankHouseModel::ConvertWoodToMoney() {
  Player* wallet = Player::Instance();
  if (!wallet) return;
  wallet->DecreaseWood(woodCount);
  wallet->IncreaseMoney(moneyResultCount);
  GameEvent trade{GameEventKind::Trade, {}, "Bank", moneyResultCount};
  trade.wood = SaturatingNegate(woodCount);
  GameEventFeed::Emit(trade);
}

void BankHouseModel::ConvertMoneyToWood() {
  Player* wallet = Player::Instance();
  if (!wallet) return;
  wallet->DecreaseMoney(moneyCount);
  wallet->IncreaseWood(woodResultCount);
  GameEvent trade{GameEventKind::Trade, {}, "Bank", SaturatingNegate(moneyCount)};
  trade.wood = woodResultCount;
  GameEventFeed::Emit(trade);
}

void BankHouseModel::Save(BankHouseData& data) const {
  BasicHouseModel::Save(data);
  data.TransactionValue = transactionValue;
  data.TransactionValueKoeff = transactionValueKoeff;
  data.TransactionValueDecreaseValue = transactionValueDecreaseValue;
}

std::vector<BasicHouseModel::Figure> BankHouseModel::Figures() const {
  std::vector<Figure> f = BasicHouseModel::Figures();
  f.push_back({"TransactionValue", transactionValue, NextTransactionValue(transactionValue)});
  return f;
}

}  // namespace hg
