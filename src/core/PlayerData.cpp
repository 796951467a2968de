/*
 * Exposes the wallet's two start counts to a visitor, wood first.
 */
#include "core/PlayerData.h"

namespace hg {

void PlayerData::VisitFields(FieldVisitor& v) {
  v.Field("WoodStartCount", WoodStartCount);
  v.Field("MoneyStartCount", MoneyStartCount);
}

}  // namespace hg
