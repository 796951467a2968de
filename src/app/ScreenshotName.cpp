/*
 * Finds a free screenshot name by trying to create each candidate in turn, so the file system
 * decides what is taken.
 */
#include "app/ScreenshotName.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace hg {

namespace fs = std::filesystem;

Result<fs::path> ScreenshotName::Claim(const fs::path& dir, const std::string& stamp) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Fail("cannot make the folder " + dir.string() + ": " + ec.message());
  for (int n = 1; n <= 10000; ++n) {
    std::string name = "hearthguard-";
    name += stamp;
    if (n > 1) name += "-" + std::to_string(n);
    const fs::path path = dir / (name + ".png");
    // Cleared so that an old EEXIST is not taken for this call's. A taken name leads to the next
    // number, while another error would repeat for each name and ends the search.
    errno = 0;
    // "x": made only when no file of that name is there.
    if (std::FILE* file = std::fopen(path.c_str(), "wbx")) {
      std::fclose(file);
      return path;
    }
    if (errno != EEXIST) return Fail("cannot write " + path.string() + ": " + std::strerror(errno));
  }
  return Fail("too many screenshots of " + stamp + " in " + dir.string());
}

}  // namespace hg
