#pragma once
// The log file a player attaches to a bug report: appended to line by line,
// never through a symbolic link, and rotated so that it and the file before
// it ("hearthguard.1.log" beside "hearthguard.log") hold at most a set size
// whatever the lines are.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/scene/Result.h"

namespace hg {

class LogFile {
 public:
  /// Opens `path` for appending (creating it); fails with the path and the
  /// reason when it cannot be opened or is a symbolic link. `maxBytes` bounds
  /// the file and the one before it together.
  static Result<LogFile> Open(const std::filesystem::path& path, std::size_t maxBytes);
  LogFile(LogFile&& other) noexcept;
  LogFile& operator=(LogFile&& other) noexcept;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile();

  /// Appends `line` and a line end, rotating first when the file would pass
  /// half the bound; a line longer than a sixteenth of the bound is cut, with
  /// a note of how much was cut. A write that fails is dropped.
  void Append(std::string_view line);
  /// The longest line kept whole, in bytes.
  std::size_t LineLimit() const { return maxBytes_ / 16; }
  /// The path of the file before this one.
  static std::filesystem::path EarlierPath(const std::filesystem::path& path);

 private:
  LogFile(std::filesystem::path path, std::size_t maxBytes, int fd, std::size_t size);
  bool Rotate();

  std::filesystem::path path_;
  std::size_t maxBytes_ = 0;
  int fd_ = -1;
  std::size_t size_ = 0;
};

}  // namespace hg
