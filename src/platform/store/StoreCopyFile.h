#pragma once
// A small file beside the store file holding the store's identity and the
// last texts of its save key, where no write-ahead log can reach: a start
// compares the store with it to tell a save this store wrote from one that
// a foreign or stale log brought in.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/scene/Result.h"

namespace hg {

class StoreCopyFile {
 public:
  struct Contents {
    /// Random identity of the store the texts belong to.
    std::string StoreId;
    /// The save text last known committed, and the one being committed (the
    /// same when nothing is in flight); empty for no text.
    std::string Committed;
    std::string Committing;
    /// True when `text` is one of the two.
    bool Holds(const std::string& text) const { return text == Committed || text == Committing; }
  };
  /// The file beside `storePath`.
  static std::filesystem::path PathFor(const std::filesystem::path& storePath);
  /// Its contents; nothing when the file is absent. Fails when it exists but
  /// cannot be read or is damaged.
  static Result<std::optional<Contents>> Read(const std::filesystem::path& path);
  /// Replaces the file atomically for a crash of the process (temporary
  /// file, then a rename); not synced to the disk.
  static Result<void> Write(const std::filesystem::path& path, const Contents& contents);
  /// A new random store identity (32 hex digits).
  static std::string NewStoreId();
};

}  // namespace hg
