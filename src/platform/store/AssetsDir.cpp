/*
 * Picks the folder that holds the game's content by trying candidate places in a fixed order and
 * testing each for a scenes folder. The one-argument Find gathers the candidates from the process
 * and passes them to the two-argument one, which reads no process state itself and so can be run
 * with made-up places.
 */
#include "platform/store/AssetsDir.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#ifndef HG_SOURCE_ASSETS
#define HG_SOURCE_ASSETS ""
#endif
#ifndef HG_BUILD_TREE
#define HG_BUILD_TREE ""
#endif

namespace hg {

namespace fs = std::filesystem;

namespace {

// Compares whole path components after resolving links, so /a/build2/game is not under /a/build,
// while a folder counts as under itself. An empty or unresolvable path gives false.
bool IsUnder(const fs::path& path, const fs::path& folder) {
  if (folder.empty() || path.empty()) return false;
  std::error_code ec;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  const fs::path f = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  auto [fEnd, pIt] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
  return fEnd == f.end();
}

}  // namespace

bool AssetsDir::Holds(const fs::path& dir) {
  std::error_code ec;
  // An empty dir would otherwise test "scenes" in the working directory; with ec, a failed lookup
  // counts as no instead of throwing.
  return !dir.empty() && fs::is_directory(dir / "scenes", ec);
}

Result<fs::path> AssetsDir::Find(const Places& places, const fs::path& buildTree) {
  if (!places.explicitDir.empty()) {
    if (Holds(places.explicitDir)) return places.explicitDir;
    return Fail("--assets " + places.explicitDir.string() +
                                     ": not a content folder (it has no scenes/ folder)");
  }
  if (!places.environment.empty()) {
    if (Holds(places.environment)) return fs::path(places.environment);
    return Fail("HEARTHGUARD_ASSETS=" + places.environment +
                                     ": not a content folder (it has no scenes/ folder)");
  }
  std::vector<std::string> looked;
  // For /usr/bin/game the prefix is /usr, giving /usr/share/hearthguard first.
  if (!places.executable.empty()) {
    // bin/ beside share/hearthguard, or Debian's games/ beside share/games/hearthguard.
    const fs::path prefix = places.executable.parent_path().parent_path();
    for (const fs::path& installed : {prefix / "share" / "hearthguard", prefix / "share" / "games" / "hearthguard"}) {
      if (Holds(installed)) return installed;
      looked.push_back(installed.string());
    }
  }
  if (!places.sourceTree.empty() && IsUnder(places.executable, buildTree)) {
    if (Holds(places.sourceTree)) return places.sourceTree;
    looked.push_back(places.sourceTree.string());
  }
  std::string message = "cannot find the game's content (assets); looked in:";
  for (const auto& place : looked) message += "\n  " + place;
  // Happens only with an empty executable, since a known one adds two places or returns.
  if (looked.empty()) message += " (nowhere: the program's own path is unknown)";
  message += "\nGive the folder with --assets DIR or HEARTHGUARD_ASSETS.";
  return Fail(message);
}

Result<fs::path> AssetsDir::Find(const fs::path& explicitDir) {
  Places places;
  places.explicitDir = explicitDir;
  if (const char* env = std::getenv("HEARTHGUARD_ASSETS")) places.environment = env;
  std::error_code ec;
  places.executable = fs::read_symlink("/proc/self/exe", ec);
  if (ec) places.executable.clear();
  places.sourceTree = HG_SOURCE_ASSETS;
  return Find(places, HG_BUILD_TREE);
}

}  // namespace hg
