#pragma once
// Copies of a saved text kept beside it in the preference store, so a player
// can go back: the last few good saves, one per game day for the last days,
// and every text set aside (unreadable, replaced by a reset or a restore).
// Each copy has its own key ("<save key>.history.<id>"), so a later copy
// never overwrites an earlier one; old copies are dropped by count only.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Result.h"
#include "platform/store/PrefStore.h"

namespace hg {

/// One copy of a saved text.
struct SavedCopy {
  /// Stable number of the copy; a newer copy has a larger one.
  int Id = 0;
  /// Why it was kept: SaveHistory::kGoodSave for a save the game wrote, else
  /// a short word such as "unreadable", "reset" or "before restore".
  std::string Reason;
  /// When it was kept, UTC, "YYYY-MM-DDTHH:MM:SSZ".
  std::string Time;
  /// The game day the text holds, 0 when unknown.
  int Day = 0;
  std::string Text;
};

class SaveHistory {
 public:
  /// Reason of the copies RecordSave() makes.
  static constexpr std::string_view kGoodSave = "save";
  /// Good saves kept: the newest this many distinct texts...
  static constexpr int kRecentSaves = 5;
  /// ...and the newest good save of each of this many latest game days.
  static constexpr int kDailySaves = 7;
  /// Copies of other reasons kept; the oldest beyond this are dropped.
  static constexpr int kKeptAside = 20;

  /// The history of the text stored under `saveKey` in `store` (not owned;
  /// must outlive this object).
  SaveHistory(PrefStore& store, std::string saveKey);

  /// Records `text`, the save of game day `day` just written under the save
  /// key, as a good save (an older good copy of the same text is replaced) and
  /// drops good saves beyond the limits above. Not flushed: it commits with
  /// the save. Fails when the store refuses a write.
  Result<void> RecordSave(std::string_view text, int day, std::string_view time = Now());
  /// Keeps `text` aside as a new copy with `reason` (never kGoodSave) and
  /// returns its id; drops the oldest set-aside copies beyond kKeptAside. Not
  /// flushed. Fails when the store refuses a write.
  Result<int> KeepAside(std::string_view text, std::string_view reason, int day, std::string_view time = Now());
  /// Every copy, newest first. A copy whose entry cannot be read is listed
  /// with reason "damaged" and its raw entry as text, so nothing is hidden.
  /// Fails when the store cannot be read.
  Result<std::vector<SavedCopy>> List();
  /// The copy numbered `id`, nothing when there is none.
  Result<std::optional<SavedCopy>> Find(int id);
  /// Makes copy `id` the stored save: the current save text (of game day
  /// `currentDay`, 0 when unknown), when there is one and it differs, is
  /// first kept aside as "before restore"; then the copy's text is written
  /// under the save key and recorded as a good save, and all of it (with any
  /// sets still pending in the store) is flushed in one transaction. Fails,
  /// with the pending sets dropped and nothing changed, when there is no such
  /// copy or the store refuses.
  Result<void> Restore(int id, int currentDay = 0, std::string_view time = Now());

  /// `at` as the UTC text the copies carry.
  static std::string TimeText(std::chrono::system_clock::time_point at);
  /// The current time as that text.
  static std::string Now();
  /// The key prefix of the copies of `saveKey`.
  static std::string KeyPrefix(std::string_view saveKey);

 private:
  Result<int> Add(std::string_view text, std::string_view reason, int day, std::string_view time);
  Result<void> Prune();
  /// Drops what the rules keep no longer from `copies`, the store's copies newest first.
  Result<void> Prune(const std::vector<SavedCopy>& copies);
  std::string KeyOf(int id) const;

  PrefStore& store_;
  std::string saveKey_;
  std::string prefix_;
};

}  // namespace hg
