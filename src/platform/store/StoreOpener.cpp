#include "platform/store/StoreOpener.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <utility>
#include <vector>

#include "platform/scene/Log.h"
#include "platform/store/DataDir.h"
#include "platform/store/SaveHistory.h"
#include "platform/store/StoreCopyFile.h"

namespace hg {
namespace {

namespace fs = std::filesystem;
using State = PrefStore::Probe::State;

std::string Stamp() {
  const std::time_t t = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// A file or a link, even one that leads nowhere.
bool Present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

bool NonEmptyFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0;
}

std::optional<std::string> ValueOf(const PrefStore::Probe& probe, std::string_view key) {
  auto it = probe.values.find(std::string(key));
  if (it == probe.values.end()) return std::nullopt;
  return it->second;
}

// A store without an identity yet (an older build's, or one whose identity
// could not be written) is not told apart by it.
bool SameStore(const PrefStore::Probe& probe, const StoreCopyFile::Contents& copy) {
  const auto id = ValueOf(probe, StoreOpener::kIdKey);
  return !id || *id == copy.StoreId;
}

// What the start decided, applied once the store is open.
struct Mending {
  std::optional<std::string> save;                          // to write as the save
  std::vector<std::pair<std::string, std::string>> aside;  // reason, text
  std::string reuseId;                                      // identity of a fresh store
};

}  // namespace

fs::path StoreOpener::AsideName(const fs::path& file, std::string_view what, std::string_view stamp) {
  const std::string base = file.string() + "." + std::string(what) + "-" + std::string(stamp);
  fs::path candidate = base;
  for (int n = 2; Present(candidate) || Present(candidate.string() + "-wal"); ++n) {
    candidate = base + "-" + std::to_string(n);
  }
  return candidate;
}

Result<PrefStore> StoreOpener::Open(const fs::path& dir, const std::string& saveKey) {
  const fs::path path = DataDir::StorePath(dir);
  const fs::path wal = path.string() + "-wal";
  const fs::path shm = path.string() + "-shm";
  const fs::path copyPath = StoreCopyFile::PathFor(path);
  const std::string idKey(kIdKey);
  const std::string stamp = Stamp();

  std::optional<StoreCopyFile::Contents> copy;
  if (auto read = StoreCopyFile::Read(copyPath); !read) {
    Log::Warning("The copy of the save beside the store is ignored: " + read.Error());
  } else {
    copy = read.Value();
  }
  auto moveAside = [&](const fs::path& from, const fs::path& to) -> Result<void> {
    std::error_code ec;
    if (!Present(from)) return {};
    fs::rename(from, to, ec);
    if (ec) return Fail("cannot move '" + from.string() + "' aside to '" + to.string() + "': " + ec.message());
    return {};
  };

  // A link in place of the store or its log would have SQLite write
  // wherever it points, outside the data folder: the link itself is moved
  // aside and the store starts as if it were missing.
  std::string gone;  // why the store file is not there, for the warning
  for (const fs::path& file : {path, wal, shm}) {
    std::error_code ec;
    if (!fs::is_symlink(file, ec)) continue;
    const fs::path target = fs::read_symlink(file, ec);
    const fs::path aside = AsideName(file, "link", stamp);
    if (auto r = moveAside(file, aside); !r) return Fail(r.Error());
    if (file == path) {
      gone = "was a symbolic link (to '" + target.string() + "', moved to '" + aside.string() + "')";
    } else {
      Log::Warning("'" + file.string() + "' was a symbolic link (to '" + target.string() + "'); it was moved to '" +
                   aside.string() + "'");
    }
  }
  // An empty file is what some tools leave of a store they failed to copy;
  // SQLite would take it for a new store.
  if (std::error_code ec; gone.empty() && fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 &&
                          !NonEmptyFile(wal)) {
    const fs::path aside = AsideName(path, "empty", stamp);
    if (auto r = moveAside(path, aside); !r) return Fail(r.Error());
    gone = "was empty (moved to '" + aside.string() + "')";
  }

  auto probe = PrefStore::Inspect(path.string(), {saveKey, idKey});
  if (!probe) return Fail(probe.Error());
  Mending mend;

  // A log beside the store that brings a save this store never wrote.
  if (copy && NonEmptyFile(wal)) {
    const auto logSave = ValueOf(probe.Value(), saveKey);
    const bool fits = probe.Value().state == State::Healthy && SameStore(probe.Value(), *copy) &&
                      copy->Holds(logSave.value_or(""));
    if (!fits) {
      const fs::path logAside = AsideName(wal, "set-aside", stamp);
      if (auto r = moveAside(wal, logAside); !r) return Fail(r.Error());
      if (auto r = moveAside(shm, logAside.string() + "-shm"); !r) return Fail(r.Error());
      probe = PrefStore::Inspect(path.string(), {saveKey, idKey});
      if (!probe) return Fail(probe.Error());
      const auto fileSave = ValueOf(probe.Value(), saveKey);
      if (logSave && logSave != fileSave && !copy->Holds(*logSave)) mend.aside.emplace_back("set-aside log", *logSave);
      std::string what = "The write-ahead log beside the store brought a save this store never wrote; it was moved to '" +
                         logAside.string() + "'";
      if (probe.Value().state == State::Healthy) {
        if (SameStore(probe.Value(), *copy) && copy->Holds(fileSave.value_or(""))) {
          Log::Warning(what + " and the store's own save is kept");
        } else if (!copy->Committing.empty()) {
          // The store file alone is older than the save the game last wrote.
          if (fileSave && *fileSave != copy->Committing) mend.aside.emplace_back("store file", *fileSave);
          mend.save = copy->Committing;
          Log::Warning(what + " and the last save this store wrote is restored from the copy beside it");
        } else {
          Log::Warning(what);
        }
      } else {
        Log::Warning(what);
      }
    }
  }

  // A file that is not a store, or is damaged: moved aside, a fresh store.
  if (probe.Value().state == State::NotAStore || probe.Value().state == State::Damaged) {
    const auto salvaged = ValueOf(probe.Value(), saveKey);
    const fs::path aside = AsideName(path, "unreadable", stamp);
    if (auto r = moveAside(path, aside); !r) return Fail(r.Error());
    for (const char* part : {"-wal", "-shm"}) {
      if (auto r = moveAside(path.string() + part, aside.string() + part); !r) return Fail(r.Error());
    }
    std::string found = probe.Value().state == State::NotAStore ? "is not a preference store" : "is damaged";
    std::string kept;
    if (copy && !copy->Committing.empty()) {
      mend.save = copy->Committing;
      mend.reuseId = copy->StoreId;
      kept = "; the last save is restored from the copy beside it";
    } else if (salvaged) {
      mend.save = salvaged;
      kept = "; the save it still held is kept";
    }
    if (salvaged && mend.save != salvaged) mend.aside.emplace_back("damaged store", *salvaged);
    Log::Warning("The preference store '" + path.string() + "' " + found + " (" + probe.Value().problem +
                 "); it was moved to '" + aside.string() + "' and a fresh store starts" + kept);
  } else if (probe.Value().state == State::Missing && copy && !copy->Committing.empty() && !mend.save) {
    // Deleted, emptied or linked away: the copy beside it still holds the save.
    mend.save = copy->Committing;
    mend.reuseId = copy->StoreId;
    if (!copy->Committed.empty() && copy->Committed != copy->Committing) {
      mend.aside.emplace_back("save before the last", copy->Committed);
    }
    Log::Warning("The preference store '" + path.string() + "' " + (gone.empty() ? std::string("is missing") : gone) +
                 "; a fresh store starts with the last save, restored from the copy beside it");
  } else if (!gone.empty()) {
    Log::Warning("The preference store '" + path.string() + "' " + gone + "; a fresh store starts");
  } else if (copy && !mend.save && probe.Value().state == State::Healthy) {
    // Replaced or restored while the game was not running: the file is used
    // as it is, and the save it replaced stays reachable.
    const auto save = ValueOf(probe.Value(), saveKey);
    if (!SameStore(probe.Value(), *copy) || !copy->Holds(save.value_or(""))) {
      if (!copy->Committing.empty() && save != copy->Committing) {
        mend.aside.emplace_back("before the store was replaced", copy->Committing);
      }
      Log::Warning("The preference store '" + path.string() +
                   "' holds a save this game did not write last (the file was replaced or restored); it is used, "
                   "and the save it replaced is kept in the save history (see --list-saves)");
    }
  }

  auto opened = PrefStore::Open(path.string());
  if (!opened) return Fail(opened.Error());
  PrefStore store = std::move(opened).Value();
  auto id = store.Read(idKey);
  if (!id) return Fail(id.Error());
  if (!id.Value() && mend.reuseId.empty() && copy && probe.Value().state == State::Healthy) mend.reuseId = copy->StoreId;
  std::string storeId = id.Value() ? *id.Value() : (!mend.reuseId.empty() ? mend.reuseId : StoreCopyFile::NewStoreId());
  auto written = [&]() -> Result<void> {
    if (!id.Value() && !store.SetString(idKey, storeId)) return Fail(store.LastError());
    if (mend.save && !store.SetString(saveKey, *mend.save)) return Fail(store.LastError());
    SaveHistory history(store, saveKey);
    for (const auto& [reason, text] : mend.aside) {
      if (auto kept = history.KeepAside(text, reason, 0); !kept) return Fail(kept.Error());
    }
    if (!store.Flush()) return Fail(store.LastError());
    return {};
  }();
  if (!written) {
    store.Discard();
    // Another program holds the store. Mending must wait for it, but writing
    // down the identity alone can wait for the next start.
    if (mend.save || !mend.aside.empty()) {
      return Fail("cannot mend the preference store '" + path.string() + "' (" + written.Error() +
                  "); close the program that holds it and start again");
    }
    Log::Warning("The preference store's identity cannot be written yet (" + written.Error() +
                 "); it is written at the next start");
  }

  auto save = store.Read(saveKey);
  if (!save) return Fail(save.Error());
  const std::string committed = save.Value().value_or("");
  StoreCopyFile::Contents now{storeId, committed, committed};
  if (!copy || copy->StoreId != now.StoreId || copy->Committed != committed || copy->Committing != committed) {
    if (auto w = StoreCopyFile::Write(copyPath, now); !w) {
      Log::Warning("The copy of the save beside the store cannot be written: " + w.Error());
    }
  }
  store.KeepCopyOf(saveKey, copyPath, storeId, save.Value());
  return store;
}

}  // namespace hg
