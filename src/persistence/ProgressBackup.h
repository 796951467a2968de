#pragma once
// The back-up of the saved progress kept when the player resets it: the
// "PlayerData" text moves to "PlayerData.backup" (with the time it was kept
// under "PlayerData.backup.time"), and can be brought back from the command
// line (hearthguard --restore-backup).
#include <string>

#include "platform/core/Result.h"

namespace hg {

class PrefStore;

class ProgressBackup {
 public:
  static constexpr const char* kSaveKey = "PlayerData";
  static constexpr const char* kBackupKey = "PlayerData.backup";
  static constexpr const char* kBackupTimeKey = "PlayerData.backup.time";

  /// Moves the saved progress to the back-up (replacing an older back-up)
  /// and removes it, in one flushed transaction, so the next load starts a
  /// new game. No saved progress: nothing is changed. Fails, changing
  /// nothing, when the store cannot be read or written.
  static Result<void> KeepAndClear(PrefStore& store);
  /// Puts the back-up back as the saved progress; the progress it replaces
  /// becomes the back-up (nothing is lost either way). Fails with a message
  /// when there is no back-up or the store cannot be read or written.
  static Result<void> Restore(PrefStore& store);
};

}  // namespace hg
