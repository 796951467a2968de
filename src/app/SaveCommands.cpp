/*
 * Lists the kept saves of a data directory and puts one of them back as the live save. Listing
 * locates the store and opens it read-only. Restoring opens it through StoreOpener and checks that
 * the chosen copy exists and parses before the live save is touched. Both build a SaveHistory over
 * the live save's own key, print results to `out` and failures to `err`, and turn the outcome into
 * the exit status.
 */
#include "app/SaveCommands.h"

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "persistence/PlayerPersistantData.h"
#include "persistence/SaveExtension.h"
#include "persistence/WorkUnderWayBook.h"
#include "platform/scene/JsonFields.h"
#include "platform/store/DataDir.h"
#include "platform/store/SaveHistory.h"
#include "platform/store/StoreOpener.h"

namespace hg {
namespace {

constexpr const char* kSaveKey = StoreOpener::kSaveKey;

Result<PrefStore> OpenStore(const std::string& dataDir) {
  auto dir = DataDir::Resolve(dataDir);
  if (!dir) return Fail(dir.Error());
  return StoreOpener::Open(dir.Value(), kSaveKey);
}

// What a line says about a saved text.
std::string Describe(const std::string& text) {
  PlayerPersistantData d;
  if (!ReadJson(text, d)) return "(cannot be read as progress)";
  int built = 0;
  // An entry may be null, so it is tested before WasBuilt is read; the test adds 0 or 1, so two
  // built houses and one null entry give 2.
  for (const auto& h : d.HouseDatas) built += h && h->WasBuilt;
  return "money " + std::to_string(d.Money) + ", wood " + std::to_string(d.Wood) + ", " + std::to_string(built) +
         " building(s)" + (d.FirstStart ? ", tutorial not done" : "");
}

// Only reads: nothing in the data folder is created, mended or merged.
Result<PrefStore> OpenToRead(const std::string& dataDir) {
  auto dir = DataDir::Locate(dataDir);
  if (!dir) return Fail(dir.Error());
  return PrefStore::OpenReadOnly(DataDir::StorePath(dir.Value()).string());
}

}  // namespace

int ListSaves(const std::string& dataDir, std::ostream& out, std::ostream& err) {
  auto dir = DataDir::Locate(dataDir);
  std::error_code ec;
  // A located folder with no store in it counts as an empty list and ends with 0 before an open is
  // tried. symlink_status does not follow links, so a dangling link counts as present and goes on
  // to the open. When the folder could not be located, OpenToRead fails on it again and reports
  // why.
  if (dir && !std::filesystem::exists(std::filesystem::symlink_status(DataDir::StorePath(dir.Value()), ec))) {
    out << "No saves are kept yet.\n";
    return 0;
  }
  auto store = OpenToRead(dataDir);
  if (!store) {
    err << "hearthguard: " << store.Error() << "\n";
    return 1;
  }
  auto current = store.Value().Read(kSaveKey);
  auto copies = SaveHistory(store.Value(), kSaveKey).List();
  // When both reads fail, only the current save's error is printed.
  if (!current || !copies) {
    err << "hearthguard: " << (!current ? current.Error() : copies.Error()) << "\n";
    return 1;
  }
  if (copies.Value().empty()) {
    out << "No saves are kept yet.\n";
    return 0;
  }
  out << "Kept saves, newest first (restore one with --restore-save N):\n";
  for (const SavedCopy& c : copies.Value()) {
    char head[96];
    // The widths are minimums, so a long reason can outgrow its column; snprintf then cuts the
    // head at 95 characters.
    std::snprintf(head, sizeof head, "%5d  %-20s  day %-4d  %-16s  ", c.Id, c.Time.c_str(), c.Day, c.Reason.c_str());
    // A copy is current when its text equals the live save byte for byte, so equal copies are each
    // marked, and none is when there is no live save.
    const bool isCurrent = current.Value() && *current.Value() == c.Text;
    out << head << Describe(c.Text) << (isCurrent ? "  (current)" : "") << "\n";
  }
  return 0;
}

int RestoreSave(const std::string& dataDir, int id, std::ostream& out, std::ostream& err) {
  auto store = OpenStore(dataDir);
  if (!store) {
    err << "hearthguard: " << store.Error() << "\n";
    return 1;
  }
  SaveHistory history(store.Value(), kSaveKey);
  auto found = history.Find(id);
  if (!found) {
    err << "hearthguard: " << found.Error() << "\n";
    return 1;
  }
  // Find succeeded but holds nothing: the store works and the number is wrong, hence 2 and not 1.
  if (!found.Value()) {
    err << "hearthguard: --restore-save: there is no kept save number " << id << " (see --list-saves)\n";
    return 2;
  }
  PlayerPersistantData chosen;
  if (auto read = ReadJson(found.Value()->Text, chosen); !read) {
    err << "hearthguard: --restore-save: kept save number " << id << " cannot be read as progress (" << read.Error()
        << "); nothing changed\n";
    return 2;
  }
  // Stays 0 when the live save is missing or unreadable; neither stops the restore.
  int currentDay = 0;
  if (auto current = store.Value().Read(kSaveKey); current && current.Value()) {
    PlayerPersistantData d;
    if (ReadJson(*current.Value(), d)) currentDay = d.CurrentDay;
  }
  // Work paid for in the village being replaced must not be taken up by the
  // restored one; the removal commits with the restore or not at all.
  if (!store.Value().Remove(WorkUnderWayBook::kKey)) {
    err << "hearthguard: " << store.Value().LastError() << "\n";
    return 1;
  }
  if (auto restored = history.Restore(id, currentDay); !restored) {
    err << "hearthguard: " << restored.Error() << "\n";
    return 1;
  }
  out << "Kept save number " << id << " (day " << chosen.CurrentDay
      << ") is the save now; the one it replaced is kept too (see --list-saves).\n";
  return 0;
}

}  // namespace hg
