#include "platform/scene/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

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

std::shared_ptr<spdlog::logger>& File() {
  static std::shared_ptr<spdlog::logger> logger;
  return logger;
}

void Emit(LogLevel level, std::string_view text) {
  for (LogCapture* c : Captures()) c->Append({level, std::string(text)});
  const auto spdLevel = level == LogLevel::Info ? spdlog::level::info : spdlog::level::warn;
  std::uint64_t repeats = 1;
  if (level == LogLevel::Warning && !ShowWarning(text, repeats)) return;
  const auto& file = File();
  if (repeats == 1) {
    Console().log(spdLevel, "{}", text);
    if (file) file->log(spdLevel, "{}", text);
  } else {
    Console().log(spdLevel, "{} (given {} times so far)", text, repeats);
    if (file) file->log(spdLevel, "{} (given {} times so far)", text, repeats);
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
  try {
    // One earlier file is kept beside it: a player's report holds the run
    // that went wrong and the one before.
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_st>(path.string(), maxBytes / 2, 1);
    auto logger = std::make_shared<spdlog::logger>("hearthguard-file", std::move(sink));
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    logger->set_level(minimum == LogLevel::Info ? spdlog::level::info : spdlog::level::warn);
    logger->flush_on(spdlog::level::warn);
    File() = std::move(logger);
  } catch (const spdlog::spdlog_ex& e) {
    return Fail("cannot write the log file " + path.string() + ": " + e.what());
  }
  return {};
}

void Log::CloseFile() {
  if (auto& file = File()) {
    file->flush();
    file.reset();
  }
}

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
