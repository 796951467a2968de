#pragma once
// One running game per data folder: a lock on the file "hearthguard.lock"
// inside it, held while this object lives (and released by the system when
// the process ends, however it ends). The file names the holder's process.
#include <filesystem>
#include <string>

#include "platform/scene/Result.h"

namespace hg {

class DataDirLock {
 public:
  static constexpr const char* kFileName = "hearthguard.lock";
  enum class Wait { No, UntilFree };

  /// Takes the lock of the existing folder `dir`. With Wait::No, fails at
  /// once when another process holds it, with a message naming that process
  /// (its id, from the file); with Wait::UntilFree, waits for it. Fails too
  /// when the file cannot be made (the folder's path in the message).
  static Result<DataDirLock> Take(const std::filesystem::path& dir, Wait wait);

  DataDirLock(DataDirLock&& other) noexcept;
  DataDirLock& operator=(DataDirLock&& other) noexcept;
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;
  ~DataDirLock();

  /// The process id written in the lock file of `dir`, or 0 when none can be read.
  static long HolderOf(const std::filesystem::path& dir);

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace hg
