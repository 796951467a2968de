/*
 * Backs the tests with throwaway folders and with whole runs of the game, whose exit status,
 * stdout and stderr come back as one value.
 */
#include "AppTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <sstream>

namespace hg::test {

TempDir::TempDir() {
  std::random_device rd;
  // The process id and a random number in the name keep tests running at the same time out of each
  // other's folders.
  path_ = std::filesystem::temp_directory_path() /
          ("hearthguard-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& text) const {
  auto p = path_ / name;
  std::ofstream(p, std::ios::binary) << text;
  return p.string();
}

std::string AssetsDir() { return HG_TEST_ASSETS_DIR; }

namespace {
std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

RunResult RunGame(const std::string& args) {
  TempDir out;
  std::string cmd = std::string(HG_TEST_BINARY) + " " + args + " >" + (out.Path() / "out").string() +
                    " 2>" + (out.Path() / "err").string();
  int raw = std::system(cmd.c_str());
  // A shell that did not exit normally yields -1, which no real exit code can equal.
  int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return {status, Slurp(out.Path() / "out"), Slurp(out.Path() / "err")};
}

}  // namespace hg::test
