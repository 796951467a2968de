#pragma once
// Hands every building its saved state at scene start: each construction
// site in order, then the main house, then has the work under way at the
// last save taken up. Fetching the first record loads the whole save, so this
// creation step is also when progress loads.
#include <memory>
#include <string>
#include <vector>

#include "persistence/HouseData.h"
#include "persistence/HouseStateReceiver.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hg {

class PlayerDataManager;

class HouseDataInjector : public Component {
 public:
  /// The manager that owns the save record.
  Ref<hg::PlayerDataManager> PlayerDataManager;
  /// Every construction site of the scene, in the order they are served.
  std::vector<Ref<HouseStateReceiver>> HouseSpawnPoints;
  /// Serve every receiver of the scene other than MainHouse instead (every
  /// site, in scene order), so a site added in content needs no entry here.
  bool ServeEverySite = false;
  /// The main house, which stands in the scene from the start.
  Ref<HouseStateReceiver> MainHouse;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  /// The saved record of house `id` (first exact match), appended fresh
  /// (level 1, not built) when the save has none. Logs the save record.
  std::shared_ptr<HouseData> GetHouseData(const std::string& id);

 private:
  /// The sites to serve, in order.
  std::vector<Ref<HouseStateReceiver>> Sites() const;
};

}  // namespace hg
