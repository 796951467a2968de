#include "persistence/HouseDataInjector.h"

#include "persistence/PlayerDataManager.h"
#include "platform/core/JsonFields.h"
#include "platform/core/Log.h"

namespace hg {

void HouseDataInjector::VisitFields(FieldVisitor& v) { v.Field("PlayerDataManager", PlayerDataManager); }

void HouseDataInjector::Awake() {
  // No construction sites or main house exist in the scene yet; fetching the
  // record is what loads the save before any first frame.
  if (PlayerDataManager) PlayerDataManager->GetPlayerData();
}

std::shared_ptr<HouseData> HouseDataInjector::GetHouseData(const std::string& id) {
  PlayerPersistantData& record = PlayerDataManager->GetPlayerData();
  Log::Info(WriteJson(record));
  for (const auto& h : record.HouseDatas) {
    if (h && h->Id == id) return h;
  }
  auto fresh = std::make_shared<HouseData>();
  fresh->Id = id;
  record.HouseDatas.push_back(fresh);
  return fresh;
}

}  // namespace hg
