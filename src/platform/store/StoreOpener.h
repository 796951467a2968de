#pragma once
// Opens the game's preference store in its data directory and mends what a
// start can mend, each time with a warning and without deleting anything:
// - a store file that is not a store, is truncated or damaged is moved aside
//   (next to it, its time in the name) and a fresh store starts, holding the
//   save that could still be read, or the copy kept beside the store;
// - a write-ahead log that brings a save this store never wrote (a foreign
//   log, or a stale one next to a restored file) is moved aside, and the
//   save this store last wrote is kept;
// - a store file replaced while the game was not running is used, and the
//   save it replaced is kept in the save history.
// The texts not chosen go into the save history, so a player can go back.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/scene/Result.h"
#include "platform/store/PrefStore.h"

namespace hg {

class StoreOpener {
 public:
  /// Key of the store's random identity inside the store.
  static constexpr std::string_view kIdKey = "Store.Id";
  /// The key the player's save is kept under, in every store the game opens.
  static constexpr const char* kSaveKey = "PlayerData";

  /// The store of data directory `dir` (file DataDir::StorePath(dir)), whose
  /// save is kept under `saveKey`, mended as above; from then on each flush
  /// that changes the save also updates the copy beside the store. Fails only
  /// when the store cannot be opened or created at all (with the path).
  static Result<PrefStore> Open(const std::filesystem::path& dir, const std::string& saveKey = kSaveKey);
  /// The name a file moved aside at `stamp` gets: "<file>.<what>-<stamp>",
  /// with "-2", "-3"... added when that name is taken.
  static std::filesystem::path AsideName(const std::filesystem::path& file, std::string_view what,
                                         std::string_view stamp);
};

}  // namespace hg
