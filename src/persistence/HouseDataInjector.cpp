#include "persistence/HouseDataInjector.h"

#include "persistence/PlayerDataManager.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace hg {

void HouseDataInjector::VisitFields(FieldVisitor& v) {
  v.Field("PlayerDataManager", PlayerDataManager);
  v.Field("HouseSpawnPoints", HouseSpawnPoints);
  v.Field("MainHouse", MainHouse);
  v.Field("ServeEverySite", ServeEverySite);
}

std::vector<Ref<HouseStateReceiver>> HouseDataInjector::Sites() const {
  if (!ServeEverySite) return HouseSpawnPoints;
  std::vector<Ref<HouseStateReceiver>> sites;
  // Taken before any site is served: the buildings the sites copy in are
  // receivers too, and take their records from their sites.
  for (SceneObject* object : Object().GetScene().Objects()) {
    auto* receiver = object->GetComponent<HouseStateReceiver>();
    if (receiver && receiver != MainHouse.Get()) sites.emplace_back(receiver);
  }
  return sites;
}

void HouseDataInjector::Awake() {
  if (!PlayerDataManager) {
    Log::Warning("HouseDataInjector has no PlayerDataManager; progress is not loaded");
    return;
  }
  // Even with no house in the scene, fetching the record loads the save
  // before any first frame.
  PlayerDataManager->GetPlayerData();
  for (const auto& site : Sites()) {
    if (HouseStateReceiver* s = site.Get()) s->InitState(GetHouseData(s->Id()));
  }
  if (HouseStateReceiver* house = MainHouse.Get()) house->InitState(GetHouseData(house->Id()));
  PlayerDataManager->ResumeWorkUnderWay();
}

std::shared_ptr<HouseData> HouseDataInjector::GetHouseData(const std::string& id) {
  PlayerPersistantData& record = PlayerDataManager->GetPlayerData();
  Log::Info(WriteJson(record));
  for (const auto& h : record.HouseDatas) {
    if (h && h->Id == id) return h;
  }
  auto fresh = std::make_shared<HouseData>();
  fresh->Id = id;
  // Growing the vector moves only the pointers, so records handed out earlier stay valid.
  record.HouseDatas.push_back(fresh);
  return fresh;
}

}  // namespace hg
