/*
 * Keeps earlier texts of a save as separate JSON entries in the same store, each under the save
 * key plus a nine-digit number, and thins them by count. No count or next number is held in
 * memory; listing and adding work from the keys found in the store. A new text is added and then
 * the list is pruned, with the flush left to the caller, while a restore flushes for itself.
 * Pruning relies on the newest-first order that listing produces.
 */
#include "platform/store/SaveHistory.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <set>

#include "platform/scene/JsonFields.h"

namespace hg {
namespace {

// What each copy's key holds.
struct CopyEntry final : Record {
  std::string Reason;
  std::string Time;
  int Day = 0;
  std::string Text;
  void VisitFields(FieldVisitor& v) override {
    v.Field("Reason", Reason);
    v.Field("Time", Time);
    v.Field("Day", Day);
    v.Field("Text", Text);
  }
};

constexpr int kIdDigits = 9;  // keys sort by id as text

// The length must match exactly and the number must fill the rest of the key, so with nine digits
// "000000012" gives 12 while "12" or "00000012x" gives nothing. Callers pass keys that already
// start with the prefix; this does not check it.
std::optional<int> IdOfKey(std::string_view key, std::string_view prefix) {
  if (key.size() != prefix.size() + kIdDigits) return std::nullopt;
  int id = 0;
  const char* first = key.data() + prefix.size();
  auto [end, ec] = std::from_chars(first, key.data() + key.size(), id);
  if (ec != std::errc{} || end != key.data() + key.size()) return std::nullopt;
  return id;
}

}  // namespace

SaveHistory::SaveHistory(PrefStore& store, std::string saveKey)
    : store_(store), saveKey_(std::move(saveKey)), prefix_(KeyPrefix(saveKey_)) {}

std::string SaveHistory::KeyPrefix(std::string_view saveKey) { return std::string(saveKey) + ".history."; }

// Zero padding makes byte order equal number order: 12 becomes "000000012", which sorts before
// "000000100".
std::string SaveHistory::KeyOf(int id) const {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%0*d", kIdDigits, id);
  return prefix_ + digits;
}

std::string SaveHistory::TimeText(std::chrono::system_clock::time_point at) {
  const std::time_t t = std::chrono::system_clock::to_time_t(at);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string SaveHistory::Now() { return TimeText(std::chrono::system_clock::now()); }

Result<std::vector<SavedCopy>> SaveHistory::List() {
  auto keys = store_.Keys(prefix_);
  if (!keys) return Fail(keys.Error());
  std::vector<SavedCopy> copies;
  for (const std::string& key : keys.Value()) {
    auto id = IdOfKey(key, prefix_);
    if (!id) continue;  // not one of ours
    auto raw = store_.Read(key);
    if (!raw) return Fail(raw.Error());
    if (!raw.Value()) continue;
    SavedCopy copy;
    copy.Id = *id;
    // A fresh entry for each key, so fields filled before a failed parse cannot leak into another
    // copy.
    CopyEntry entry;
    if (ReadJson(*raw.Value(), entry)) {
      copy.Reason = std::move(entry.Reason);
      copy.Time = std::move(entry.Time);
      copy.Day = entry.Day;
      copy.Text = std::move(entry.Text);
    } else {
      copy.Reason = "damaged";
      copy.Text = std::move(*raw.Value());
    }
    copies.push_back(std::move(copy));
  }
  // Larger numbers are newer. Prune() and RecordSave() both depend on this order.
  std::sort(copies.begin(), copies.end(), [](const SavedCopy& a, const SavedCopy& b) { return a.Id > b.Id; });
  return copies;
}

Result<std::optional<SavedCopy>> SaveHistory::Find(int id) {
  auto copies = List();
  if (!copies) return Fail(copies.Error());
  for (SavedCopy& c : copies.Value()) {
    if (c.Id == id) return std::optional<SavedCopy>(std::move(c));
  }
  return std::optional<SavedCopy>{};
}

Result<int> SaveHistory::Add(std::string_view text, std::string_view reason, int day, std::string_view time) {
  auto keys = store_.Keys(prefix_);
  if (!keys) return Fail(keys.Error());
  // One past the largest number in use, so gaps left by pruning are not filled: 3 and 7 give 8,
  // and an empty history starts at 1.
  int next = 1;
  for (const std::string& key : keys.Value()) {
    if (auto id = IdOfKey(key, prefix_)) next = std::max(next, *id + 1);
  }
  CopyEntry entry;
  entry.Reason = reason;
  entry.Time = time;
  entry.Day = day;
  entry.Text = text;
  if (!store_.SetString(KeyOf(next), WriteJson(entry))) return Fail("cannot keep a copy of the save: " + store_.LastError());
  return next;
}

Result<void> SaveHistory::Prune() {
  auto copies = List();
  if (!copies) return Fail(copies.Error());
  return Prune(copies.Value());
}

// A good save survives if either rule wants it, and one copy can count for both. With ten
// different texts all from day 3, the newest five stay and the rest go; with one text on each of
// days 1 to 10, days 4 to 10 stay.
Result<void> SaveHistory::Prune(const std::vector<SavedCopy>& copies) {
  std::vector<int> drop;
  int recent = 0, aside = 0;
  // Views into the texts of the passed copies, which must stay unchanged while the loop runs.
  std::set<std::string_view> texts;
  std::set<int> days;
  for (const SavedCopy& c : copies) {  // newest first
    // Entries listed as "damaged" count here too, so they use up the set-aside limit and never a
    // place among the good saves.
    if (c.Reason != kGoodSave) {
      if (++aside > kKeptAside) drop.push_back(c.Id);
      continue;
    }
    bool keep = false;
    if (texts.insert(c.Text).second) {
      // A newer copy of the same text makes this one redundant.
      if (++recent <= kRecentSaves) keep = true;
      // The first copy met for a day is its newest, so it takes the day's place. A repeated text
      // never gets here and so cannot claim a day.
      if (!days.contains(c.Day) && static_cast<int>(days.size()) < kDailySaves) {
        days.insert(c.Day);
        keep = true;
      }
    }
    if (!keep) drop.push_back(c.Id);
  }
  for (int id : drop) {
    if (!store_.Remove(KeyOf(id))) return Fail("cannot drop an old copy of the save: " + store_.LastError());
  }
  return {};
}

// Only the newest good save is compared. Saving A, B, then A again therefore adds a third copy,
// and pruning removes the first A as a repeat.
Result<void> SaveHistory::RecordSave(std::string_view text, int day, std::string_view time) {
  auto copies = List();
  if (!copies) return Fail(copies.Error());
  for (const SavedCopy& c : copies.Value()) {
    if (c.Reason == kGoodSave) {
      if (c.Text == text) return {};  // the newest good save already holds it
      break;
    }
  }
  auto added = Add(text, kGoodSave, day, time);
  if (!added) return Fail(added.Error());
  // The new copy is the newest (its id is past every key), so the list read
  // above, with it in front, is what reading the copies again would give.
  SavedCopy copy;
  copy.Id = added.Value();
  copy.Reason = kGoodSave;
  copy.Time = time;
  copy.Day = day;
  copy.Text = text;
  copies.Value().insert(copies.Value().begin(), std::move(copy));
  return Prune(copies.Value());
}

Result<int> SaveHistory::KeepAside(std::string_view text, std::string_view reason, int day, std::string_view time) {
  assert(reason != kGoodSave && "KeepAside is for texts other than the game's own saves; use RecordSave");
  auto added = Add(text, reason, day, time);
  if (!added) return added;
  // Rereads the store, where the copy just added is visible although not yet flushed.
  if (auto pruned = Prune(); !pruned) return Fail(pruned.Error());
  return added;
}

Result<void> SaveHistory::Restore(int id, int currentDay, std::string_view time) {
  auto found = Find(id);
  if (!found) return Fail(found.Error());
  if (!found.Value()) return Fail("there is no kept save number " + std::to_string(id));
  // The text is held here because the pruning below may drop the very entry being restored.
  const SavedCopy copy = *found.Value();
  auto current = store_.Read(saveKey_);
  if (!current) return Fail(current.Error());
  // The writes below must commit together, so a failure drops all that is pending instead of
  // leaving half a restore for a later flush.
  auto fail = [&](const std::string& why) -> Result<void> {
    store_.Discard();
    return Fail("cannot restore save number " + std::to_string(id) + ": " + why);
  };
  if (current.Value() && *current.Value() != copy.Text) {
    if (auto kept = Add(*current.Value(), "before restore", currentDay, time); !kept) return fail(kept.Error());
  }
  if (!store_.SetString(saveKey_, copy.Text)) return fail(store_.LastError());
  // Gets the copy's own day but a new number, making it the newest good save; an older good copy
  // of the same text is then pruned as a repeat.
  if (auto added = Add(copy.Text, kGoodSave, copy.Day, time); !added) return fail(added.Error());
  if (auto pruned = Prune(); !pruned) return fail(pruned.Error());
  if (!store_.Flush()) return fail(store_.LastError());
  return {};
}

}  // namespace hg
