/*
 * Queues texts to be set aside and commits them together with the save. Write and CommitPending
 * both end in Commit, which stages the queue, then the side pairs, then the save with its history
 * record, and flushes once. A failure at any step discards what was staged, and the queue is
 * cleared only after a good flush, so the next attempt starts from the same state.
 */
#include "persistence/SaveWriter.h"

#include "platform/store/PrefStore.h"
#include "platform/store/SaveHistory.h"

namespace hg {
namespace {

// Sets the store's wait for the duration of one write.
class BusyWait {
 public:
  // The old wait is read in the initializer list, before the body changes it, so the destructor
  // can restore it on whichever path Commit returns.
  BusyWait(PrefStore& store, int ms) : store_(store), before_(store.BusyTimeout()) { store.SetBusyTimeout(ms); }
  ~BusyWait() { store_.SetBusyTimeout(before_); }
  BusyWait(const BusyWait&) = delete;
  BusyWait& operator=(const BusyWait&) = delete;

 private:
  PrefStore& store_;
  int before_;
};

}  // namespace

void SaveWriter::KeepAside(std::string text, std::string reason, int day, std::string oldKey) {
  pending_.push_back({std::move(text), std::move(reason), std::move(oldKey), day});
}

Result<void> SaveWriter::StagePending(PrefStore& store) {
  SaveHistory history(store, saveKey_);
  for (const Pending& p : pending_) {
    if (auto kept = history.KeepAside(p.text, p.reason, p.day); !kept) return Fail(kept.Error());
    if (!p.oldKey.empty() && !store.Remove(p.oldKey)) return Fail(store.LastError());
  }
  return {};
}

// A null text means that only the queue and the side pairs are stored; the save key is then not
// written and day is not used.
Result<void> SaveWriter::Commit(PrefStore& store, const std::string* text, int day, int waitMs,
                               const std::vector<std::pair<std::string, std::string>>& alongside) {
  BusyWait wait(store, waitMs);
  // The steps sit in a lambda so that each early return reaches the one Discard below.
  auto staged = [&]() -> Result<void> {
    if (auto r = StagePending(store); !r) return r;
    for (const auto& [key, value] : alongside) {
      if (!store.SetString(key, value)) return Fail(store.LastError());
    }
    if (text) {
      if (!store.SetString(saveKey_, *text)) return Fail(store.LastError());
      if (auto r = SaveHistory(store, saveKey_).RecordSave(*text, day); !r) return r;
    }
    if (!store.Flush()) return Fail(store.LastError());
    return {};
  }();
  if (!staged) {
    // A half-written transaction must not be committed by a later flush:
    // the queued texts would be kept twice, and a save could land without
    // the texts it replaces.
    store.Discard();
    return staged;
  }
  pending_.clear();
  return {};
}

Result<void> SaveWriter::CommitPending(PrefStore& store, int waitMs) {
  if (pending_.empty()) return {};
  return Commit(store, nullptr, 0, waitMs);
}

Result<void> SaveWriter::Write(PrefStore& store, std::string_view text, int day, int waitMs,
                              const std::vector<std::pair<std::string, std::string>>& alongside) {
  const std::string copy(text);
  return Commit(store, &copy, day, waitMs, alongside);
}

}  // namespace hg
