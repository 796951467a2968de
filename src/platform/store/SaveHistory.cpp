/*
 * Keeps a history of one save text as numbered entries in the preference store, each a small JSON
 * record. Adding goes through Add(), which picks the number and encodes the text; Prune() then
 * applies the limits to what List() decodes. The object caches no copies, so each public operation
 * works from what the store holds at that moment, pending writes included. Only Restore() flushes;
 * after RecordSave() or KeepAside() the caller must flush, or the new copy and the removals are
 * lost together.
 */
#include "platform/store/SaveHistory.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <set>

#include "platform/scene/JsonFields.h"
#include "platform/scene/Utf8.h"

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

// A copy whose text is not UTF-8 (a damaged save kept aside): JSON would
// change its bytes, so they are kept as hex digits beside an empty Text.
struct ByteCopyEntry final : Record {
  CopyEntry entry;
  std::string Bytes;
  void VisitFields(FieldVisitor& v) override {
    // Puts the entry's fields at the same level as Bytes, so one ByteCopyEntry can read both
    // shapes that Add() writes.
    entry.VisitFields(v);
    v.Field("Bytes", Bytes);
  }
};

std::string ToHex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  // The unsigned type matters: with a signed char, bytes from 0x80 up would give a negative index.
  // 0xC3 becomes "c3".
  for (unsigned char b : bytes) {
    hex.push_back(digits[b >> 4]);
    hex.push_back(digits[b & 15]);
  }
  return hex;
}

// Reverses ToHex(). An odd length or a character that is no hex digit gives nothing, while empty
// input gives an empty string, so callers must test for that case themselves.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  bytes.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    if (ec != std::errc{} || end != hex.data() + i + 2) return std::nullopt;
    bytes.push_back(static_cast<char>(value));
  }
  return bytes;
}

constexpr int kIdDigits = 9;  // keys sort by id as text
constexpr int kMostId = 999'999'999;  // the most kIdDigits hold

// Reads the number from a key such as "<prefix>000000012", giving 12. Only the length and the
// digits are checked, so the key must already be known to start with the prefix, as those from
// Keys() are.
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

// Pads with zeros to the exact width IdOfKey() demands: 12 becomes "000000012". A wider number
// would make a key that List() and Add() skip.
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
    // The key was removed between the listing and this read, so there is no copy to report.
    if (!raw.Value()) continue;
    SavedCopy copy;
    copy.Id = *id;
    ByteCopyEntry read;
    CopyEntry& entry = read.entry;
    if (ReadJson(*raw.Value(), read)) {
      copy.Reason = std::move(entry.Reason);
      copy.Time = std::move(entry.Time);
      copy.Day = entry.Day;
      copy.Text = std::move(entry.Text);
      // Bytes is filled only for texts that were not UTF-8; for the others it stays empty, and
      // Text must not be replaced by the empty decoding.
      if (auto bytes = FromHex(read.Bytes); bytes && !read.Bytes.empty()) copy.Text = std::move(*bytes);
    } else {
      copy.Reason = "damaged";
      copy.Text = std::move(*raw.Value());
    }
    copies.push_back(std::move(copy));
  }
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
  std::vector<int> ids;
  for (const std::string& key : keys.Value()) {
    if (auto id = IdOfKey(key, prefix_)) ids.push_back(*id);
  }
  std::sort(ids.begin(), ids.end());
  if (!ids.empty() && ids.back() >= kMostId) {
    // Numbers past the listing's digits would drop out of it: the copies
    // are numbered again from 1, in their order.
    for (size_t i = 0; i < ids.size(); ++i) {
      // Numbers 3, 8 and 999999999 become 1, 2 and 3, and the new copy gets 4. Going upwards, a
      // copy's new number is never above its old one, so no copy still waiting to be moved is
      // overwritten.
      const int to = static_cast<int>(i) + 1;
      if (ids[i] == to) continue;
      auto text = store_.Read(KeyOf(ids[i]));
      if (!text) return Fail(text.Error());
      if (!text.Value() || !store_.SetString(KeyOf(to), *text.Value()) || !store_.Remove(KeyOf(ids[i]))) {
        return Fail("cannot number the copies of the save again: " + store_.LastError());
      }
      ids[i] = to;
    }
  }
  const int next = ids.empty() ? 1 : ids.back() + 1;
  ByteCopyEntry bytes;
  CopyEntry& entry = bytes.entry;
  entry.Reason = reason;
  entry.Time = time;
  entry.Day = day;
  const bool utf8 = Utf8::Valid(text);
  if (utf8) {
    entry.Text = text;
  } else {
    bytes.Bytes = ToHex(text);
  }
  const std::string stored = utf8 ? WriteJson(entry) : WriteJson(bytes);
  if (!store_.SetString(KeyOf(next), stored)) return Fail("cannot keep a copy of the save: " + store_.LastError());
  return next;
}

Result<void> SaveHistory::Prune() {
  auto copies = List();
  if (!copies) return Fail(copies.Error());
  return Prune(copies.Value());
}

// Relies on the newest-first order: the first copy met with a given text or day is the one that
// stays. With distinct texts, six saves of day 10 followed by one of day 9 keep the first five as
// recent, drop the sixth, and keep the seventh as the newest of its day.
Result<void> SaveHistory::Prune(const std::vector<SavedCopy>& copies) {
  std::vector<int> drop;
  int recent = 0, aside = 0;
  // The views point into the texts of `copies`, which must stay unchanged while this set is in
  // use.
  std::set<std::string_view> texts;
  std::set<int> days;
  for (const SavedCopy& c : copies) {  // newest first
    if (c.Reason != kGoodSave) {
      if (++aside > kKeptAside) drop.push_back(c.Id);
      continue;
    }
    bool keep = false;
    if (texts.insert(c.Text).second) {
      // A newer copy of the same text makes this one redundant.
      if (++recent <= kRecentSaves) keep = true;
      // Recent saves claim their day too, so an older save of that day gets no daily place. A
      // repeated text never reaches this point and claims no day.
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

Result<void> SaveHistory::RecordSave(std::string_view text, int day, std::string_view time) {
  auto copies = List();
  if (!copies) return Fail(copies.Error());
  // Only the newest good save is compared, past any set-aside copies. After A, B, A the last A is
  // added again, and Prune() drops the first one as a repeat.
  for (const SavedCopy& c : copies.Value()) {
    if (c.Reason == kGoodSave) {
      if (c.Text == text) return {};  // the newest good save already holds it
      break;
    }
  }
  // Zero for an empty history makes the check below hold for the first copy, which gets number 1.
  const int newestBefore = copies.Value().empty() ? 0 : copies.Value().front().Id;
  auto added = Add(text, kGoodSave, day, time);
  if (!added) return Fail(added.Error());
  if (added.Value() != newestBefore + 1) return Prune();  // numbered again: the list read above is stale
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
  if (auto pruned = Prune(); !pruned) return Fail(pruned.Error());
  return added;
}

Result<void> SaveHistory::Restore(int id, int currentDay, std::string_view time) {
  auto found = Find(id);
  if (!found) return Fail(found.Error());
  if (!found.Value()) return Fail("there is no kept save number " + std::to_string(id));
  // The text is held here because Add() may renumber the copies and Prune() may drop this one;
  // after that, `id` need not lead to it any more.
  const SavedCopy copy = *found.Value();
  auto current = store_.Read(saveKey_);
  if (!current) return Fail(current.Error());
  // Takes back the writes made so far, so no half-done restore can be committed by a later flush.
  // It also drops sets that were pending before this call.
  auto fail = [&](const std::string& why) -> Result<void> {
    store_.Discard();
    return Fail("cannot restore save number " + std::to_string(id) + ": " + why);
  };
  if (current.Value() && *current.Value() != copy.Text) {
    if (auto kept = Add(*current.Value(), "before restore", currentDay, time); !kept) return fail(kept.Error());
  }
  if (!store_.SetString(saveKey_, copy.Text)) return fail(store_.LastError());
  // Added without RecordSave()'s check for an equal newest save, so the restored text always
  // becomes the newest copy, with its own game day but the time of the restore. If copy 4 of 9 was
  // a good save and the current text differs, that text becomes 10, the restored one 11, and
  // Prune() drops 4 as a repeat.
  if (auto added = Add(copy.Text, kGoodSave, copy.Day, time); !added) return fail(added.Error());
  if (auto pruned = Prune(); !pruned) return fail(pruned.Error());
  // A failed flush leaves its sets pending, so this path needs the discard as well.
  if (!store_.Flush()) return fail(store_.LastError());
  return {};
}

}  // namespace hg
