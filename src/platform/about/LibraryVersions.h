#pragma once
// The libraries the program is built on and their versions, for --version
// and bug reports.
#include <string>
#include <vector>

namespace hg {

struct LibraryVersion {
  std::string name;
  std::string version;
};

/// The engine's libraries that every run uses (store, physics, navigation, log, JSON...).
std::vector<LibraryVersion> EngineLibraryVersions();
/// "name version" lines, one a library.
std::string DescribeLibraries(const std::vector<LibraryVersion>& libraries);

}  // namespace hg
