/*
 * Resets progress by copying the save text into the save history, then removing it from its key
 * and flushing. The result carries the number the history gave the copy, or is empty when there
 * was no save.
 */
#include "persistence/ProgressReset.h"

#include "persistence/PlayerPersistantData.h"
#include "persistence/SaveExtension.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveHistory.h"

namespace hg {

Result<std::optional<int>> ProgressReset::KeepAndClear(PrefStore& store) {
  auto save = store.Read(kSaveKey);
  if (!save) return Fail(save.Error());
  if (!save.Value()) return std::optional<int>();
  // The day labels the copy in the list; a text that does not read says 0.
  auto loaded = SaveExtension::Load(kSaveKey, PlayerPersistantData(), store);
  int day = loaded.Ok() ? loaded.Value.CurrentDay : 0;
  SaveHistory history(store, kSaveKey);
  auto kept = history.KeepAside(*save.Value(), kReason, day);
  // The order matters: the save is removed only once the history has taken the copy.
  if (!kept || !store.Remove(kSaveKey) || !store.Flush()) {
    // The reason is fetched before Discard, so that call cannot affect the message.
    std::string why = !kept ? kept.Error() : store.LastError();
    store.Discard();
    return Fail("the save could not be kept aside: " + why);
  }
  return std::optional<int>(kept.Value());
}

}  // namespace hg
