#pragma once
// Tuning of the bank: the rate at which it trades wood and money both ways,
// and how each level makes the trade cheaper.
#include "buildings/BasicHouseData.h"

namespace hg {

class BankHouseData : public BasicHouseData {
 public:
  /// Units paid per unit received, at level 1.
  int TransactionValue = 10;
  /// Units received per trade.
  int TransactionValueKoeff = 1;
  /// Factor applied to the transaction value per level above 1 (truncating single-precision product).
  float TransactionValueDecreaseValue = 0.9f;

  /// The base fields, then the three above in this order.
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
