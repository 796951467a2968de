/*
 * Gathers name and version pairs and formats them as lines. SQLite and Bullet are asked through a
 * function call, while the others come from macros fixed when this file is compiled.
 */
#include "platform/about/LibraryVersions.h"

#include <LinearMath/btScalar.h>
#include <sqlite3.h>
#include <spdlog/version.h>

#include <boost/version.hpp>
#include <glm/detail/setup.hpp>
#include <nlohmann/json.hpp>

#ifndef HG_RECAST_VERSION
#define HG_RECAST_VERSION "unknown"
#endif

namespace hg {

std::vector<LibraryVersion> EngineLibraryVersions() {
  // Joins the parts with dots: v(1, 2, 3) gives "1.2.3", with no leading dot because s is still
  // empty at the first part.
  auto v = [](auto... parts) {
    std::string s;
    ((s += (s.empty() ? "" : "."), s += std::to_string(parts)), ...);
    return s;
  };
  // Bullet and Boost each pack their version into one integer, so division and remainder take out
  // the digit groups.
  return {
      {"SQLite", sqlite3_libversion()},
      {"Bullet", v(btGetVersion() / 100, btGetVersion() % 100)},
      {"Recast/Detour", HG_RECAST_VERSION},
      {"spdlog", v(SPDLOG_VER_MAJOR, SPDLOG_VER_MINOR, SPDLOG_VER_PATCH)},
      {"nlohmann/json", v(NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH)},
      {"Boost", v(BOOST_VERSION / 100000, BOOST_VERSION / 100 % 1000, BOOST_VERSION % 100)},
      {"GLM", v(GLM_VERSION_MAJOR, GLM_VERSION_MINOR, GLM_VERSION_PATCH)},
  };
}

std::string DescribeLibraries(const std::vector<LibraryVersion>& libraries) {
  std::string text;
  for (const auto& library : libraries) text += library.name + " " + library.version + "\n";
  return text;
}

}  // namespace hg
