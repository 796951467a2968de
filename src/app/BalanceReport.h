#pragma once
// The balance report's files: for one run DIR/days.csv (one row per game
// day, see BalanceRecorder) and DIR/report.html; for a batch of seeds
// DIR/summary.csv (the 10th percentile, median and 90th percentile of every
// column, day by day) and DIR/report.html with median lines and 10–90 bands.
#include <string>
#include <vector>

#include "app/DayTable.h"
#include "platform/scene/Result.h"

namespace hg {

/// The building levels whose first day the report's table shows.
inline const std::vector<int> kMilestoneLevels{2, 5, 8, 10, 15, 20};

/// A table for the page: a header ("building", "level", one name per run,
/// "median"), then per building and milestone level the first day each run
/// had the building at that level ("-": never; the median is "-" when half
/// the runs or more never got there).
std::vector<std::vector<std::string>> MilestoneTable(const std::vector<DayTable>& runs,
                                                     const std::vector<std::string>& runNames);

/// The page's table of first days: a header ("building", then "level N"
/// per milestone level), then a row per building whose cells give the
/// first day at that level: the day itself for one run, "p10 / median /
/// p90" of the runs' days for more (nearest rank, so each is a day some run
/// had; "-" where that run did not get there by its end).
std::vector<std::vector<std::string>> FirstDayTable(const std::vector<DayTable>& runs);

/// Writes DIR/days.csv and DIR/report.html (DIR is made); fails naming the file.
Result<void> WriteRunReport(const std::string& dir, const DayTable& table, const std::string& subtitle);

/// Writes DIR/summary.csv and DIR/report.html for `runs` (at least one);
/// fails naming the file.
Result<void> WriteBatchReport(const std::string& dir, const std::vector<DayTable>& runs, const std::string& subtitle);

/// Writes `text` to `path`; fails naming the file.
Result<void> WriteTextFile(const std::string& path, const std::string& text);

}  // namespace hg
