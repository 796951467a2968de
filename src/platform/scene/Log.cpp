#include "platform/scene/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/scene/LogFile.h"

namespace hg {
namespace {

std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

spdlog::logger& Console() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_st("hearthguard");
    l->set_pattern("[%l] %v");
    return l;
  }();
  return *logger;
}

// A warning raised every frame (a manager missing from the scene) would bury
// everything else: the console and the log file show it once, then its count at 10, 100,
// 1000... repeats. Captures still see every line.
bool ShowWarning(std::string_view text, std::uint64_t& repeats) {
  static std::unordered_map<std::string, std::uint64_t> seen;
  // Texts that vary (ids, numbers) are each shown once anyway; forgetting
  // them all now and then keeps the table small.
  if (seen.size() > 4096) seen.clear();
  std::uint64_t n = ++seen[std::string(text)];
  repeats = n;
  if (n == 1) return true;
  while (n % 10 == 0) n /= 10;
  return n == 1;
}

struct OpenLogFile {
  LogFile file;
  LogLevel minimum;
};

std::optional<OpenLogFile>& File() {
  static std::optional<OpenLogFile> file;
  return file;
}

// "2027-01-04 15:00:00.123 [warning] text", as the console's lines but dated.
void WriteToFile(LogLevel level, std::string_view text) {
  auto& file = File();
  if (!file || level < file->minimum) return;
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&t, &local);
  char stamp[40];
  const size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  std::snprintf(stamp + n, sizeof stamp - n, ".%03d", static_cast<int>(ms));
  std::string line = stamp;
  line += level == LogLevel::Info ? " [info] " : " [warning] ";
  line += text;
  file->file.Append(line);
}

void Emit(LogLevel level, std::string_view text) {
  // The store thread logs too.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  for (LogCapture* c : Captures()) c->Append({level, std::string(text)});
  const auto spdLevel = level == LogLevel::Info ? spdlog::level::info : spdlog::level::warn;
  std::uint64_t repeats = 1;
  if (level == LogLevel::Warning && !ShowWarning(text, repeats)) return;
  if (repeats == 1) {
    Console().log(spdLevel, "{}", text);
    WriteToFile(level, text);
  } else {
    Console().log(spdLevel, "{} (given {} times so far)", text, repeats);
    WriteToFile(level, std::string(text) + " (given " + std::to_string(repeats) + " times so far)");
  }
}

}  // namespace

void Log::Info(std::string_view text) { Emit(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Emit(LogLevel::Warning, text); }

void Log::SetConsoleLevel(LogLevel minimum, bool quiet) {
  if (quiet) {
    Console().set_level(spdlog::level::off);
  } else {
    Console().set_level(minimum == LogLevel::Info ? spdlog::level::info : spdlog::level::warn);
  }
}

Result<void> Log::OpenFile(const std::filesystem::path& path, LogLevel minimum, std::size_t maxBytes) {
  CloseFile();
  // One earlier file is kept beside it: a player's report holds the run
  // that went wrong and the one before.
  auto file = LogFile::Open(path, maxBytes);
  if (!file) return Fail(file.Error());
  File() = OpenLogFile{std::move(file).Value(), minimum};
  return {};
}

void Log::CloseFile() { File().reset(); }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() { std::erase(Captures(), this); }

int LogCapture::Count(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::CountContaining(std::string_view part) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text.find(part) != std::string::npos; }));
}

}  // namespace hg
