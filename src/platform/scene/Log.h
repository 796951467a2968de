#pragma once
// The game's debug log: information and warning lines. Tests capture lines
// with LogCapture.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Result.h"

namespace hg {

enum class LogLevel { Info, Warning };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  /// A warning line. The console shows a text given again and again only the
  /// first time and then at 10, 100, 1000... times with its count.
  static void Warning(std::string_view text);
  /// Silences console output (headless runs, tests); capture still sees lines.
  static void SetConsoleLevel(LogLevel minimum, bool quiet = false);
  /// Also writes lines at `minimum` and above to `path`, rotating: the file and
  /// the one before it ("hearthguard.1.log" beside "hearthguard.log") hold at most `maxBytes`.
  /// Fails (and logs on as before) when the file cannot be opened.
  static Result<void> OpenFile(const std::filesystem::path& path, LogLevel minimum,
                               std::size_t maxBytes = kLogFileBytes);
  /// Stops writing to the file opened by OpenFile(), flushing it.
  static void CloseFile();
  static constexpr std::size_t kLogFileBytes = 256 * 1024;
};

/// Collects every line logged while it lives (nests; innermost and outer both see lines).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<LogLine>& Lines() const { return lines_; }
  /// Number of lines whose text equals `text` exactly.
  int Count(std::string_view text) const;
  /// Number of lines whose text contains `part`.
  int CountContaining(std::string_view part) const;
  void Clear() { lines_.clear(); }
  void Append(LogLine line) { lines_.push_back(std::move(line)); }

 private:
  std::vector<LogLine> lines_;
};

}  // namespace hg
