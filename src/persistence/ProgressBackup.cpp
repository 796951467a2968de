/*
 * Keeps one spare copy of the saved progress with the UTC time it was taken. One method moves the
 * save into the copy, the other swaps the two. Both carry the raw text without parsing it, so even
 * a damaged save is kept as it was.
 */
#include "persistence/ProgressBackup.h"

#include <ctime>
#include <optional>

#include "platform/store/PrefStore.h"

namespace hg {
namespace {
std::string UtcNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}
}  // namespace

Result<void> ProgressBackup::KeepAndClear(PrefStore& store) {
  auto save = store.Read(kSaveKey);
  if (!save) return Fail(save.Error());
  if (!save.Value()) return {};
  // The chain stops at the first failure, so the save is not removed unless the copy was set.
  bool ok = store.SetString(kBackupKey, *save.Value()) && store.SetString(kBackupTimeKey, UtcNow()) &&
            store.Remove(kSaveKey);
  if (ok && store.Flush()) return {};
  return Fail("the back-up could not be written: " + store.LastError());
}

Result<void> ProgressBackup::Restore(PrefStore& store) {
  auto backup = store.Read(kBackupKey);
  if (!backup) return Fail(backup.Error());
  if (!backup.Value()) return Fail("there is no back-up of the progress to restore");
  auto save = store.Read(kSaveKey);
  if (!save) return Fail(save.Error());
  bool ok = store.SetString(kSaveKey, *backup.Value());
  // With a save of day 9 and a back-up of day 5 the two trade places, and a second Restore brings
  // day 9 back. With no save, the back-up's keys are removed.
  if (save.Value()) {
    ok = ok && store.SetString(kBackupKey, *save.Value()) && store.SetString(kBackupTimeKey, UtcNow());
  } else {
    ok = ok && store.Remove(kBackupKey) && store.Remove(kBackupTimeKey);
  }
  if (ok && store.Flush()) return {};
  return Fail("the back-up could not be restored: " + store.LastError());
}

}  // namespace hg
