#pragma once
// Writes the save text to the preference store without ever stalling a frame
// or losing a text: texts that must be kept before the save replaces them go
// into the save history in the same transaction as the save, and a save that
// cannot get the store (another process holds its write lock) writes nothing
// and is retried whole at the next save, so the newest text wins.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Result.h"

namespace hg {

class PrefStore;

class SaveWriter {
 public:
  /// Longest wait for another process's write lock during a frame, in ms.
  static constexpr int kFrameWaitMs = 2;
  /// Longest wait at quit, the last chance to save, in ms.
  static constexpr int kQuitWaitMs = 1000;

  explicit SaveWriter(std::string saveKey) : saveKey_(std::move(saveKey)) {}

  /// Queues `text` (of game day `day`, 0 when unknown) to be kept in the save
  /// history with `reason` before anything is written under the save key;
  /// `oldKey`, when not empty, is a key that held it and is removed once it
  /// is kept.
  void KeepAside(std::string text, std::string reason, int day = 0, std::string oldKey = {});
  /// True while some queued text is not yet safely stored.
  bool HasPending() const { return !pending_.empty(); }
  /// Stores the queued texts now, without a save; waits at most `waitMs` for
  /// the lock. On failure they stay queued.
  Result<void> CommitPending(PrefStore& store, int waitMs);
  /// Writes `text`, the save of game day `day`, under the save key and
  /// records it in the history, after the queued texts, in one transaction,
  /// waiting at most `waitMs` for the lock. On failure nothing of it is
  /// written (sets still pending in the store are dropped too) and the queued
  /// texts stay queued; the caller saves its newest text next time.
  /// `alongside` (key, text) pairs are written first, in the same transaction.
  Result<void> Write(PrefStore& store, std::string_view text, int day, int waitMs,
                     const std::vector<std::pair<std::string, std::string>>& alongside = {});

 private:
  struct Pending {
    std::string text, reason, oldKey;
    int day = 0;
  };
  Result<void> StagePending(PrefStore& store);
  Result<void> Commit(PrefStore& store, const std::string* text, int day, int waitMs,
                      const std::vector<std::pair<std::string, std::string>>& alongside = {});

  std::string saveKey_;
  std::vector<Pending> pending_;
};

}  // namespace hg
