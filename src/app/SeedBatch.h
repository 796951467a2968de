#pragma once
// A batch of headless runs over a range of seeds: one process of this
// program per seed, as many at once as the machine has cores, each writing
// its own report into DIR/seed-N/; then the batch's report in DIR.
#include <string>
#include <vector>

#include "app/HostOptions.h"

namespace hg {

/// The command line (without the program) of the run for `seed`: the
/// batch's options with this seed, report, a fresh data folder and the
/// state dump inside `runDir`.
std::vector<std::string> SeedRunArguments(const HostOptions& o, unsigned long long seed, const std::string& runDir);

/// Runs the batch `o.seeds` asks for (the program is `self`, usually
/// /proc/self/exe) and writes DIR/summary.csv and DIR/report.html. Returns
/// the exit status: 0; 1 when a run failed (its log is named) or a file
/// could not be written.
int RunSeedBatch(const HostOptions& o, const std::string& self);

}  // namespace hg
