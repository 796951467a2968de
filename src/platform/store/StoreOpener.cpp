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

// An empty log brings no changes to the store, so there is nothing in it to judge.
bool NonEmptyFile(const fs::path& p) {
  std::error_code ec;
  return fs::is_regular_file(p, ec) && fs::file_size(p, ec) > 0;
}

// Nothing means that the key is absent or could not be read; the probe's state tells more.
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

// One start's opening of the store, step by step; each step may move files
// aside, warn, and note in `mend` what is written once the store is open.
class Opening {
 public:
  Opening(const fs::path& dir, const std::string& saveKey)
      : saveKey_(saveKey),
        path_(DataDir::StorePath(dir)),
        wal_(path_.string() + "-wal"),
        shm_(path_.string() + "-shm"),
        copyPath_(StoreCopyFile::PathFor(path_)),
        idKey_(StoreOpener::kIdKey),
        stamp_(Stamp()) {}

  Result<PrefStore> Run() {
    ReadCopy();
    if (auto r = MoveLinksAside(); !r) return Fail(r.Error());
    if (auto r = MoveEmptyAside(); !r) return Fail(r.Error());
    probe_ = PrefStore::Inspect(path_.string(), {saveKey_, idKey_});
    if (!probe_) return Fail(probe_.Error());
    if (auto r = SetForeignLogAside(); !r) return Fail(r.Error());
    if (auto r = ChooseTheSave(); !r) return Fail(r.Error());
    auto opened = PrefStore::Open(path_.string());
    if (!opened) return Fail(opened.Error());
    PrefStore store = std::move(opened).Value();
    auto storeId = WriteTheMending(store);
    if (!storeId) return Fail(storeId.Error());
    if (auto r = KeepTheCopy(store, storeId.Value()); !r) return Fail(r.Error());
    return store;
  }

 private:
  void ReadCopy() {
    if (auto read = StoreCopyFile::Read(copyPath_); !read) {
      Log::Warning("The copy of the save beside the store is ignored: " + read.Error());
    } else {
      copy_ = read.Value();
    }
  }

  static Result<void> MoveAside(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (!Present(from)) return {};
    fs::rename(from, to, ec);
    if (ec) return Fail("cannot move '" + from.string() + "' aside to '" + to.string() + "': " + ec.message());
    return {};
  }

  // A link in place of the store or its log would have SQLite write
  // wherever it points, outside the data folder: the link itself is moved
  // aside and the store starts as if it were missing.
  Result<void> MoveLinksAside() {
    for (const fs::path& file : {path_, wal_, shm_}) {
      std::error_code ec;
      if (!fs::is_symlink(file, ec)) continue;
      const fs::path target = fs::read_symlink(file, ec);
      const fs::path aside = StoreOpener::AsideName(file, "link", stamp_);
      if (auto r = MoveAside(file, aside); !r) return r;
      if (file == path_) {
        gone_ = "was a symbolic link (to '" + target.string() + "', moved to '" + aside.string() + "')";
      } else {
        Log::Warning("'" + file.string() + "' was a symbolic link (to '" + target.string() + "'); it was moved to '" +
                     aside.string() + "'");
      }
    }
    return {};
  }

  // An empty file is what some tools leave of a store they failed to copy;
  // SQLite would take it for a new store.
  Result<void> MoveEmptyAside() {
    if (std::error_code ec; gone_.empty() && fs::is_regular_file(path_, ec) && fs::file_size(path_, ec) == 0 &&
                            !NonEmptyFile(wal_)) {
      const fs::path aside = StoreOpener::AsideName(path_, "empty", stamp_);
      if (auto r = MoveAside(path_, aside); !r) return r;
      gone_ = "was empty (moved to '" + aside.string() + "')";
    }
    return {};
  }

  // A log beside the store that brings a save this store never wrote.
  Result<void> SetForeignLogAside() {
    if (!copy_ || !NonEmptyFile(wal_)) return {};
    const auto logSave = ValueOf(probe_.Value(), saveKey_);
    const bool fits = probe_.Value().state == State::Healthy && SameStore(probe_.Value(), *copy_) &&
                      copy_->Holds(logSave.value_or(""));
    if (fits) return {};
    const fs::path logAside = StoreOpener::AsideName(wal_, "set-aside", stamp_);
    if (auto r = MoveAside(wal_, logAside); !r) return r;
    if (auto r = MoveAside(shm_, logAside.string() + "-shm"); !r) return r;
    probe_ = PrefStore::Inspect(path_.string(), {saveKey_, idKey_});
    if (!probe_) return Fail(probe_.Error());
    const auto fileSave = ValueOf(probe_.Value(), saveKey_);
    if (logSave && logSave != fileSave && !copy_->Holds(*logSave)) mend_.aside.emplace_back("set-aside log", *logSave);
    std::string what = "The write-ahead log beside the store brought a save this store never wrote; it was moved to '" +
                       logAside.string() + "'";
    if (probe_.Value().state == State::Healthy) {
      if (SameStore(probe_.Value(), *copy_) && copy_->Holds(fileSave.value_or(""))) {
        Log::Warning(what + " and the store's own save is kept");
      } else if (!copy_->Committing.empty()) {
        // The store file alone is older than the save the game last wrote.
        if (fileSave && *fileSave != copy_->Committing) mend_.aside.emplace_back("store file", *fileSave);
        mend_.save = copy_->Committing;
        Log::Warning(what + " and the last save this store wrote is restored from the copy beside it");
      } else {
        Log::Warning(what);
      }
    } else {
      Log::Warning(what);
    }
    return {};
  }

  // Which save the store starts with, and which texts go into the history.
  Result<void> ChooseTheSave() {
    const PrefStore::Probe& probe = probe_.Value();
    if (probe.state == State::NotAStore || probe.state == State::Damaged) return MoveUnreadableAside();
    if (probe.state == State::Missing && copy_ && !copy_->Committing.empty() && !mend_.save) {
      // Deleted, emptied or linked away: the copy beside it still holds the save.
      mend_.save = copy_->Committing;
      mend_.reuseId = copy_->StoreId;
      if (!copy_->Committed.empty() && copy_->Committed != copy_->Committing) {
        mend_.aside.emplace_back("save before the last", copy_->Committed);
      }
      Log::Warning("The preference store '" + path_.string() + "' " +
                   (gone_.empty() ? std::string("is missing") : gone_) +
                   "; a fresh store starts with the last save, restored from the copy beside it");
    } else if (!gone_.empty()) {
      Log::Warning("The preference store '" + path_.string() + "' " + gone_ + "; a fresh store starts");
    } else if (copy_ && !mend_.save && probe.state == State::Healthy) {
      // Replaced or restored while the game was not running: the file is used
      // as it is, and the save it replaced stays reachable.
      const auto save = ValueOf(probe, saveKey_);
      if (!SameStore(probe, *copy_) || !copy_->Holds(save.value_or(""))) {
        if (!copy_->Committing.empty() && save != copy_->Committing) {
          mend_.aside.emplace_back("before the store was replaced", copy_->Committing);
        }
        Log::Warning("The preference store '" + path_.string() +
                     "' holds a save this game did not write last (the file was replaced or restored); it is used, "
                     "and the save it replaced is kept in the save history (see --list-saves)");
      }
    }
    return {};
  }

  // A file that is not a store, or is damaged: moved aside, a fresh store.
  Result<void> MoveUnreadableAside() {
    const PrefStore::Probe& probe = probe_.Value();
    const auto salvaged = ValueOf(probe, saveKey_);
    const fs::path aside = StoreOpener::AsideName(path_, "unreadable", stamp_);
    if (auto r = MoveAside(path_, aside); !r) return r;
    for (const char* part : {"-wal", "-shm"}) {
      if (auto r = MoveAside(path_.string() + part, aside.string() + part); !r) return r;
    }
    std::string found = probe.state == State::NotAStore ? "is not a preference store" : "is damaged";
    std::string kept;
    if (copy_ && !copy_->Committing.empty()) {
      mend_.save = copy_->Committing;
      mend_.reuseId = copy_->StoreId;
      kept = "; the last save is restored from the copy beside it";
    } else if (salvaged) {
      mend_.save = salvaged;
      kept = "; the save it still held is kept";
    }
    if (salvaged && mend_.save != salvaged) mend_.aside.emplace_back("damaged store", *salvaged);
    Log::Warning("The preference store '" + path_.string() + "' " + found + " (" + probe.problem +
                 "); it was moved to '" + aside.string() + "' and a fresh store starts" + kept);
    return {};
  }

  // The identity, the chosen save and the texts kept aside, in one flush.
  // Returns the store's identity.
  Result<std::string> WriteTheMending(PrefStore& store) {
    auto id = store.Read(idKey_);
    if (!id) return Fail(id.Error());
    if (!id.Value() && mend_.reuseId.empty() && copy_ && probe_.Value().state == State::Healthy) {
      mend_.reuseId = copy_->StoreId;
    }
    std::string storeId =
        id.Value() ? *id.Value() : (!mend_.reuseId.empty() ? mend_.reuseId : StoreCopyFile::NewStoreId());
    auto written = [&]() -> Result<void> {
      if (!id.Value() && !store.SetString(idKey_, storeId)) return Fail(store.LastError());
      if (mend_.save && !store.SetString(saveKey_, *mend_.save)) return Fail(store.LastError());
      SaveHistory history(store, saveKey_);
      for (const auto& [reason, text] : mend_.aside) {
        if (auto kept = history.KeepAside(text, reason, 0); !kept) return Fail(kept.Error());
      }
      if (!store.Flush()) return Fail(store.LastError());
      return {};
    }();
    if (!written) {
      store.Discard();
      // Another program holds the store. Mending must wait for it, but writing
      // down the identity alone can wait for the next start.
      if (mend_.save || !mend_.aside.empty()) {
        return Fail("cannot mend the preference store '" + path_.string() + "' (" + written.Error() +
                    "); close the program that holds it and start again");
      }
      Log::Warning("The preference store's identity cannot be written yet (" + written.Error() +
                   "); it is written at the next start");
    }
    return storeId;
  }

  // The copy beside the store names what it holds now, and follows each save from here on.
  Result<void> KeepTheCopy(PrefStore& store, const std::string& storeId) {
    auto save = store.Read(saveKey_);
    if (!save) return Fail(save.Error());
    const std::string committed = save.Value().value_or("");
    StoreCopyFile::Contents now{storeId, committed, committed};
    if (!copy_ || copy_->StoreId != now.StoreId || copy_->Committed != committed || copy_->Committing != committed) {
      if (auto w = StoreCopyFile::Write(copyPath_, now); !w) {
        Log::Warning("The copy of the save beside the store cannot be written: " + w.Error());
      }
    }
    store.KeepCopyOf(saveKey_, copyPath_, storeId, save.Value());
    return {};
  }

  const std::string& saveKey_;
  const fs::path path_;
  const fs::path wal_;
  const fs::path shm_;
  const fs::path copyPath_;
  const std::string idKey_;
  const std::string stamp_;
  std::optional<StoreCopyFile::Contents> copy_;
  std::string gone_;  // why the store file is not there, for the warning
  Result<PrefStore::Probe> probe_ = Fail("not inspected yet");
  Mending mend_;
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
  return Opening(dir, saveKey).Run();
}

}  // namespace hg
