#pragma once
// What houses hold in store between two runs (the sawmill's wood waiting to
// be collected), kept under its own key beside "PlayerData", so a quit or a
// crash no longer empties the store.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/FieldVisitor.h"

namespace hg {

/// One house's store.
class HouseStore final : public Record {
 public:
  /// The house's Id (the key of its HouseData).
  std::string Id;
  /// Wood waiting in the store.
  int Wood = 0;

  /// Id, Wood: also the order of the members in the saved text.
  void VisitFields(FieldVisitor& v) override;
};

/// Every house's store at the last save.
class HouseStores final : public Record {
 public:
  std::vector<std::shared_ptr<HouseStore>> Stores;

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace hg
