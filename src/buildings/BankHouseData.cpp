/*
 * Hands a field visitor the bank's rate values, each under its own name, after the shared building
 * fields.
 */
#include "buildings/BankHouseData.h"

namespace hg {

void BankHouseData::VisitFields(FieldVisitor& v) {
  BasicHouseData::VisitFields(v);
  v.Field("TransactionValue", TransactionValue);
  v.Field("TransactionValueKoeff", TransactionValueKoeff);
  v.Field("TransactionValueDecreaseValue", TransactionValueDecreaseValue);
}

}  // namespace hg
