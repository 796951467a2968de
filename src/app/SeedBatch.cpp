#include "app/SeedBatch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "app/BalanceReport.h"
#include "app/DayTable.h"

extern char** environ;

namespace hg {
namespace {

std::string Shortest(double v) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc{} ? std::string(text, end) : std::to_string(v);
}

std::string RunDir(const HostOptions& o, unsigned long long seed) {
  return o.reportDir + "/seed-" + std::to_string(seed);
}

/// Starts `self` with `args`, its output into `log`; 0 when it could not start.
pid_t Spawn(const std::string& self, const std::vector<std::string>& args, const std::string& log) {
  std::vector<char*> argv;
  std::string program = self;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int failed = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    std::cerr << "hearthguard: cannot start " << self << ": " << std::strerror(failed) << "\n";
    return 0;
  }
  return pid;
}

Result<DayTable> ReadTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read " + path);
  std::stringstream text;
  text << in.rdbuf();
  return DayTable::FromCsv(text.str(), path);
}

}  // namespace

std::vector<std::string> SeedRunArguments(const HostOptions& o, unsigned long long seed, const std::string& runDir) {
  std::vector<std::string> a{"--headless",  "--seed",     std::to_string(seed), "--report",
                             runDir,        "--data-dir", runDir + "/data",     "--state-out",
                             runDir + "/state.json", "--frame-dt", Shortest(o.frameDt), "--assets", o.assetsDir,
                             "--scene",     o.scene};
  if (o.seconds) a.insert(a.end(), {"--seconds", Shortest(*o.seconds)});
  if (o.days) a.insert(a.end(), {"--days", std::to_string(*o.days)});
  if (!o.script.empty()) a.insert(a.end(), {"--script", o.script});
  if (!o.bot.empty()) a.insert(a.end(), {"--bot", o.bot});
  for (auto [flag, list] : {std::pair{"--bot-skip", &o.botSkip}, std::pair{"--bot-first", &o.botFirst}}) {
    if (list->empty()) continue;
    std::string kinds;
    for (const auto& kind : *list) kinds += (kinds.empty() ? "" : ",") + kind;
    a.insert(a.end(), {flag, kinds});
  }
  for (const auto& set : o.overrides) a.insert(a.end(), {"--set", set});
  if (o.verbose) a.emplace_back("--verbose");
  return a;
}

int RunSeedBatch(const HostOptions& o, const std::string& self) {
  const auto [first, last] = *o.seeds;
  std::vector<unsigned long long> seeds;
  for (unsigned long long s = first; s <= last; ++s) {
    seeds.push_back(s);
    if (s == last) break;  // `last` may be the largest value
  }
  const size_t parallel = std::max(1u, std::thread::hardware_concurrency());
  std::map<pid_t, unsigned long long> running;
  std::vector<std::string> failures;
  size_t next = 0;
  while (next < seeds.size() || !running.empty()) {
    while (next < seeds.size() && running.size() < parallel) {
      unsigned long long seed = seeds[next++];
      std::string dir = RunDir(o, seed);
      std::error_code ec;
      std::filesystem::remove_all(dir + "/data", ec);  // every run starts a new village
      std::filesystem::create_directories(dir, ec);
      if (ec) {
        failures.push_back("seed " + std::to_string(seed) + ": cannot make " + dir + ": " + ec.message());
        continue;
      }
      pid_t pid = Spawn(self, SeedRunArguments(o, seed, dir), dir + "/log.txt");
      if (pid == 0) {
        failures.push_back("seed " + std::to_string(seed) + ": the run could not start");
        continue;
      }
      running[pid] = seed;
    }
    if (running.empty()) break;
    int status = 0;
    pid_t done = waitpid(-1, &status, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      failures.push_back(std::string("waiting for the runs failed: ") + std::strerror(errno));
      break;
    }
    auto it = running.find(done);
    if (it == running.end()) continue;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::string how = WIFEXITED(status) ? "exit status " + std::to_string(WEXITSTATUS(status))
                                          : "signal " + std::to_string(WTERMSIG(status));
      failures.push_back("seed " + std::to_string(it->second) + " failed (" + how + "), see " +
                         RunDir(o, it->second) + "/log.txt");
    }
    running.erase(it);
  }
  if (!failures.empty()) {
    for (const auto& f : failures) std::cerr << "hearthguard: " << f << "\n";
    return 1;
  }

  std::vector<DayTable> runs;
  std::vector<std::string> names;
  for (unsigned long long seed : seeds) {
    auto table = ReadTable(RunDir(o, seed) + "/days.csv");
    if (!table) {
      std::cerr << "hearthguard: " << table.Error() << "\n";
      return 1;
    }
    runs.push_back(std::move(table).Value());
    names.push_back("seed " + std::to_string(seed));
  }
  std::string subtitle = "bot " + (o.bot.empty() ? std::string("none") : o.bot) + ", seeds " + std::to_string(first) +
                         " to " + std::to_string(last);
  if (o.days) subtitle += ", " + std::to_string(*o.days) + " days";
  for (const auto& set : o.overrides) subtitle += ", --set " + set;
  if (auto w = WriteBatchReport(o.reportDir, runs, subtitle); !w) {
    std::cerr << "hearthguard: " << w.Error() << "\n";
    return 1;
  }
  for (const auto& row : MilestoneTable(runs, names)) {
    std::string line;
    for (const auto& cell : row) line += (line.empty() ? "" : "\t") + cell;
    std::cout << line << "\n";
  }
  std::cout << "report: " << o.reportDir << "/report.html\n";
  return 0;
}

}  // namespace hg
