/*
 * Asks Linux's /proc about the running process, and falls back to argv0 or 0 when that fails or on
 * other systems.
 */
#include "platform/system/ThisProcess.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace hg {

std::string ThisProcess::ProgramPath(const char* argv0) {
#if defined(__linux__)
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.string();
#endif
  return argv0 ? argv0 : "";
}

long ThisProcess::ResidentKiB() {
#if defined(__linux__)
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  // statm counts pages: with 4096-byte pages, 2500 resident ones give 2500 * 4 = 10000 KiB.
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
#else
  return 0;
#endif
}

}  // namespace hg
