/*
 * Runs one game setup once per seed in child processes of this program, then merges their day
 * tables into one report. SeedRunArguments spells the options back into a command line, and
 * RunSeedBatch keeps up to one child per hardware thread going. Each child writes into its own
 * seed folder under the report folder, and those files are how its results come back. The report
 * is written only when every run succeeded and its table could be read; otherwise the errors are
 * printed and the status is 1.
 */
#include "app/SeedBatch.h"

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
#include "platform/system/ChildProcesses.h"

namespace hg {
namespace {

// Gives the fewest digits that read back as the same double, so a child steps by exactly the
// parent's frame time. A sixtieth of a second through to_string would become 0.016667, a different
// number.
std::string Shortest(double v) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc{} ? std::string(text, end) : std::to_string(v);
}

std::string RunDir(const HostOptions& o, unsigned long long seed) {
  return o.reportDir + "/seed-" + std::to_string(seed);
}

/// Starts `self` with `args`, its output into `log`; 0 when it could not start.
long Spawn(const std::string& self, const std::vector<std::string>& args, const std::string& log) {
  std::string error;
  long id = ChildProcesses::Start(self, args, log, error);
  if (id == 0) std::cerr << "hearthguard: " << error << "\n";
  return id;
}

Result<DayTable> ReadTable(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail("cannot read " + path);
  std::stringstream text;
  text << in.rdbuf();
  return DayTable::FromCsv(text.str(), path);
}

}  // namespace

// The data directory lies inside the run's own folder, so children running side by side do not
// share a save. Optional settings are added only when they are set, which leaves the child to its
// own defaults otherwise.
std::vector<std::string> SeedRunArguments(const HostOptions& o, unsigned long long seed, const std::string& runDir) {
  std::vector<std::string> a{"--headless",  "--seed",     std::to_string(seed), "--report",
                             runDir,        "--data-dir", runDir + "/data",     "--state-out",
                             runDir + "/state.json", "--frame-dt", Shortest(o.frameDt), "--assets", o.assetsDir,
                             "--scene",     o.scene};
  if (o.seconds) a.insert(a.end(), {"--seconds", Shortest(*o.seconds)});
  if (o.days) a.insert(a.end(), {"--days", std::to_string(*o.days)});
  if (!o.script.empty()) a.insert(a.end(), {"--script", o.script});
  if (!o.bot.empty()) a.insert(a.end(), {"--bot", o.bot});
  // Each list becomes one comma-joined argument, {a, b} giving "a,b"; an empty list adds no flag
  // at all rather than a flag with an empty value.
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
  // `o.seeds` must be set before the call, as it is dereferenced untested. Both ends belong to the
  // range, and a first above last gives no seeds.
  const auto [first, last] = *o.seeds;
  std::vector<unsigned long long> seeds;
  for (unsigned long long s = first; s <= last; ++s) {
    seeds.push_back(s);
    if (s == last) break;  // `last` may be the largest value
  }
  // hardware_concurrency may return 0 when the count is unknown; without the minimum of 1 no child
  // would be started.
  const size_t parallel = std::max(1u, std::thread::hardware_concurrency());
  // Maps a child's id to its seed from its start until its end is seen, so the size is the number
  // of children still to be waited for.
  std::map<long, unsigned long long> running;
  std::vector<std::string> failures;
  size_t next = 0;
  // Fills the free places, then waits for one child to end, which frees a place. With seeds 1 to 3
  // and two places, 1 and 2 start together and 3 starts when either is done.
  while (next < seeds.size() || !running.empty()) {
    while (next < seeds.size() && running.size() < parallel) {
      unsigned long long seed = seeds[next++];
      std::string dir = RunDir(o, seed);
      std::error_code ec;
      std::filesystem::remove_all(dir + "/data", ec);  // every run starts a new village
      std::filesystem::create_directories(dir, ec);
      if (ec) {
        // A seed that cannot be started is noted and passed over; the others still get their run,
        // and the batch fails at the end.
        failures.push_back("seed " + std::to_string(seed) + ": cannot make " + dir + ": " + ec.message());
        continue;
      }
      long pid = Spawn(self, SeedRunArguments(o, seed, dir), dir + "/log.txt");
      if (pid == 0) {
        failures.push_back("seed " + std::to_string(seed) + ": the run could not start");
        continue;
      }
      running[pid] = seed;
    }
    // Reached when the last seeds could not be started and no child is left to wait for.
    if (running.empty()) break;
    std::string error;
    auto done = ChildProcesses::WaitAny(error);
    if (!done) {
      failures.push_back(error);
      break;
    }
    auto it = running.find(done->id);
    // An id that is not in the map belongs to none of these seeds, so its result is passed over.
    if (it == running.end()) continue;
    // Only a child that exited by itself with status 0 counts as a success; a failure is noted,
    // and its place is freed like the others.
    if (!done->exited || done->code != 0) {
      std::string how = done->exited ? "exit status " + std::to_string(done->code) : "signal " + std::to_string(done->code);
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
  // Read in seed order, not in the order the children ended, so the report does not depend on
  // timing and `runs` and `names` match index for index.
  for (unsigned long long seed : seeds) {
    auto table = ReadTable(RunDir(o, seed) + "/days.csv");
    if (!table) {
      std::cerr << "hearthguard: " << table.Error() << "\n";
      return 1;
    }
    runs.push_back(std::move(table).Value());
    names.push_back("seed " + std::to_string(seed));
  }
  // With no bot, seeds 1 to 20 and 30 days this reads "bot none, seeds 1 to 20, 30 days", followed
  // by any overrides.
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
