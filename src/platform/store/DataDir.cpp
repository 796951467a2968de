#include "platform/store/DataDir.h"

#include <SDL.h>

#include <cstdlib>
#include <system_error>

namespace hg {

namespace fs = std::filesystem;

Result<fs::path> DataDir::Resolve(const fs::path& explicitDir) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // The system's folder for an app's data, as SDL knows it on each system
  // (on Linux the XDG one). SDL takes an empty or relative XDG_DATA_HOME as
  // it stands, which the XDG rules say to ignore: then the rule below holds.
  const bool xdgUsable = !xdg || (*xdg && fs::path(xdg).is_absolute());
  if (explicitDir.empty() && xdgUsable) {
    if (char* pref = SDL_GetPrefPath("", "hearthguard")) {
      fs::path dir(pref);
      SDL_free(pref);
      if (!dir.has_filename()) dir = dir.parent_path();  // SDL ends it with a separator
      return Resolve(dir, "", "");
    }
  }
  return Resolve(explicitDir, xdg ? xdg : "", home ? home : "");
}

namespace {

Result<fs::path> Place(const fs::path& explicitDir, std::string_view xdgDataHome, std::string_view home) {
  if (!explicitDir.empty()) return explicitDir;
  if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / "hearthguard";
  if (!home.empty()) return fs::path(home) / ".local" / "share" / "hearthguard";
  return Fail("cannot find a data directory: neither XDG_DATA_HOME nor HOME is set");
}

}  // namespace

Result<fs::path> DataDir::Locate(const fs::path& explicitDir) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  return Place(explicitDir, xdg ? xdg : "", home ? home : "");
}

Result<fs::path> DataDir::Resolve(const fs::path& explicitDir, std::string_view xdgDataHome, std::string_view home) {
  auto place = Place(explicitDir, xdgDataHome, home);
  if (!place) return place;
  const fs::path dir = std::move(place).Value();

  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Fail("cannot create the data directory '" + dir.string() + "': " + ec.message());
  // create_directories succeeds quietly when a file of that name is in the way.
  if (!fs::is_directory(dir, ec)) {
    return Fail("cannot use '" + dir.string() + "' as the data directory: it is not a directory");
  }
  return dir;
}

}  // namespace hg
