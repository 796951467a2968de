#include "platform/core/Log.h"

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
// everything else: the console shows it once, then its count at 10, 100,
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

void Emit(LogLevel level, std::string_view text) {
  for (LogCapture* c : Captures()) c->Append({level, std::string(text)});
  if (level == LogLevel::Info) {
    Console().info("{}", text);
    return;
  }
  std::uint64_t repeats = 0;
  if (!ShowWarning(text, repeats)) return;
  if (repeats == 1) {
    Console().warn("{}", text);
  } else {
    Console().warn("{} (given {} times so far)", text, repeats);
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
