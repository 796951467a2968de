#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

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

void Emit(LogLevel level, std::string_view text) {
  for (LogCapture* c : Captures()) c->Append({level, std::string(text)});
  if (level == LogLevel::Info) {
    Console().info("{}", text);
  } else {
    Console().warn("{}", text);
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
