#pragma once
// Hands every building its saved state at scene start. Fetching the first
// record loads the whole save, so this creation step is when progress loads.
#include <string>

#include "persistence/HouseData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace hg {

class PlayerDataManager;

class HouseDataInjector : public Component {
 public:
  /// The manager that owns the save record.
  Ref<hg::PlayerDataManager> PlayerDataManager;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  /// The saved record of house `id` (exact comparison), appended fresh
  /// (level 1, not built) when the save has none.
  std::shared_ptr<HouseData> GetHouseData(const std::string& id);
};

}  // namespace hg
