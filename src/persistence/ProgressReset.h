#pragma once
// A reset of progress as the store sees it: the saved progress is kept in
// the save history as "reset" (so `--list-saves` shows it and
// `--restore-save N` brings it back), then removed with the work under way
// beside it, so the next load starts a new game with the tutorial. (The
// history keeps the progress text only: work under way at the reset, and
// what was paid for it, does not come back with a restore.)
#include <optional>
#include <string_view>

#include "platform/scene/Result.h"
#include "platform/store/StoreOpener.h"

namespace hg {

class PrefStore;

class ProgressReset {
 public:
  static constexpr const char* kSaveKey = StoreOpener::kSaveKey;
  static constexpr std::string_view kReason = "reset";

  /// Keeps the saved progress aside and removes it and the work under way,
  /// flushed in one transaction. Returns the number of the kept copy, or
  /// nothing when there was no saved progress. Fails, changing
  /// nothing, when the store cannot be read or written.
  static Result<std::optional<int>> KeepAndClear(PrefStore& store);
};

}  // namespace hg
