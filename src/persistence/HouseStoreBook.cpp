/*
 * Carries the wood waiting in houses from one run to the next as JSON text. Load fills loaded_,
 * Resume hands its entries to the scene's houses and empties it, and Text gathers what a save
 * writes.
 */
#include "persistence/HouseStoreBook.h"

#include <vector>

#include "persistence/HouseStateReceiver.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/PrefStore.h"

namespace hg {

void HouseStoreBook::Load(PrefStore& store) {
  loaded_ = HouseStores{};
  auto text = store.Read(kKey);
  if (!text) {
    Log::Warning("The houses' stores could not be read from the preference store (" + text.Error() +
                 "); they start empty");
    return;
  }
  if (!text.Value()) return;
  if (auto read = ReadJson(*text.Value(), loaded_); !read) {
    // A failed read may still have filled some entries; whether any are there picks the wording.
    Log::Warning("The houses' stores saved under \"" + std::string(kKey) + "\" are " +
                 (loaded_.Stores.empty() ? "unreadable (" + read.Error() + "); they start empty"
                                         : "partly unreadable (" + read.Error() + "); what could be read is used"));
  }
}

void HouseStoreBook::Resume(Scene& scene) {
  const std::vector<HouseStateReceiver*> receivers = scene.FindAll<HouseStateReceiver>();
  for (const auto& entry : loaded_.Stores) {
    if (!entry) continue;
    bool taken = false;
    for (HouseStateReceiver* r : receivers) {
      // A matching Id is not enough: a receiver that refuses the wood leaves the search going, and
      // the first to accept ends it.
      if (r->Id() == entry->Id && r->RestoreStore(entry->Wood)) {
        taken = true;
        break;
      }
    }
    if (!taken) {
      Log::Warning("The store of '" + entry->Id + "' at the last save (" + std::to_string(entry->Wood) +
                   " wood) has no standing house to go back to; it is dropped");
    }
  }
  // Emptied so that Text stops adding these entries beside the houses' own: 12 wood handed back
  // would otherwise be written twice.
  loaded_ = HouseStores{};
}

std::string HouseStoreBook::Text(Scene& scene) const {
  HouseStores now;
  for (HouseStateReceiver* r : scene.FindAll<HouseStateReceiver>()) {
    if (r->Object().DestroyRequested()) continue;
    // Tests for a store, not for wood, so an empty one is written with 0.
    if (auto wood = r->Store()) {
      auto store = std::make_shared<HouseStore>();
      store->Id = r->Id();
      store->Wood = *wood;
      now.Stores.push_back(std::move(store));
    }
  }
  // Loaded and not yet handed out: kept, so a save cannot drop them.
  for (const auto& pending : loaded_.Stores) {
    if (pending) now.Stores.push_back(pending);
  }
  return WriteJson(now);
}

}  // namespace hg
