/*
 * Turns finished day tables into the report's CSV text and HTML page. First days at a level come
 * from DayTable::FirstReaching, whose -1 for never is changed to infinity for ranking and printed
 * as "-". Both report writers make the folder first, then write the CSV and last the page, and
 * return the first failure, so files written before it stay on disk.
 */
#include "app/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "app/BalanceRecorder.h"
#include "app/Percentiles.h"
#include "app/ReportPage.h"

namespace hg {
namespace {

Result<void> MakeDir(const std::string& dir) {
  std::error_code ec;
  // Makes missing parent folders too and accepts a folder that already exists; with the error code
  // passed in, file system errors are reported there instead of thrown.
  std::filesystem::create_directories(dir, ec);
  if (ec) return Fail("cannot make the report folder " + dir + ": " + ec.message());
  return {};
}

}  // namespace

Result<void> WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the test pushes out buffered text, so a full disk is noticed as well as a
  // failed open.
  out.close();
  if (!out) return Fail("cannot write " + path);
  return {};
}

std::vector<std::vector<std::string>> MilestoneTable(const std::vector<DayTable>& runs,
                                                     const std::vector<std::string>& runNames) {
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header{"building", "level"};
  for (const auto& name : runNames) header.push_back(name);
  header.emplace_back("median");
  table.push_back(header);
  // Never has to sort after each real day. Left at -1 it would rank as the earliest day and pull
  // the median down.
  constexpr double kNever = std::numeric_limits<double>::infinity();
  // The first run decides which buildings are listed; a later run without such a column shows "-"
  // for it.
  for (const auto& building : runs.empty() ? std::vector<std::string>{} : BalanceRecorder::BuildingColumns(runs.front())) {
    for (int level : kMilestoneLevels) {
      std::vector<std::string> row{building, std::to_string(level)};
      std::vector<double> days;
      for (const DayTable& run : runs) {
        double day = run.FirstReaching(building, level);
        row.push_back(day < 0 ? "-" : FormatNumber(day));
        days.push_back(day < 0 ? kNever : day);
      }
      double median = Percentile(days, 50);
      // For days 4, 9 and never the median is 9; for 4, never and never it is infinite and prints
      // as "-".
      row.push_back(std::isfinite(median) ? FormatNumber(median) : "-");
      table.push_back(std::move(row));
    }
  }
  return table;
}

namespace {

/// The `p`th percentile as one of the values (the nearest rank): a day some
/// run had, never one between a day and "not by the end".
double NearestRank(std::vector<double> values, double p) {
  // The values are a copy, so sorting leaves the caller's list as it was for its next percentile.
  // The list must not be empty, since an element is returned in any case.
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(p / 100.0 * static_cast<double>(values.size()));
  // Ranks count from 1 and indexes from 0. With five values, p 10 gives 0.5, rounded up to rank 1
  // and index 0; p 50 gives rank 3 and index 2; p 90 gives rank 5 and index 4.
  const size_t at = rank < 1 ? 0 : std::min(values.size() - 1, static_cast<size_t>(rank) - 1);
  return values[at];
}

}  // namespace

std::vector<std::vector<std::string>> FirstDayTable(const std::vector<DayTable>& runs) {
  std::vector<std::vector<std::string>> table;
  std::vector<std::string> header{"building"};
  for (int level : kMilestoneLevels) header.push_back("level " + std::to_string(level));
  table.push_back(header);
  // Without runs there is no first table to take buildings from, so the header stands alone.
  if (runs.empty()) return table;
  constexpr double kNever = std::numeric_limits<double>::infinity();
  auto shown = [](double day) { return std::isfinite(day) ? FormatNumber(day) : std::string("-"); };
  for (const auto& building : BalanceRecorder::BuildingColumns(runs.front())) {
    std::vector<std::string> row{building};
    for (int level : kMilestoneLevels) {
      std::vector<double> days;
      for (const DayTable& run : runs) {
        const double day = run.FirstReaching(building, level);
        days.push_back(day < 0 ? kNever : day);
      }
      if (runs.size() == 1) {
        row.push_back(shown(days.front()));
      } else {
        row.push_back(shown(NearestRank(days, 10)) + " / " + shown(NearestRank(days, 50)) + " / " +
                      shown(NearestRank(days, 90)));
      }
    }
    table.push_back(std::move(row));
  }
  return table;
}

Result<void> WriteRunReport(const std::string& dir, const DayTable& table, const std::string& subtitle) {
  if (auto made = MakeDir(dir); !made) return made;
  if (auto w = WriteTextFile(dir + "/days.csv", table.ToCsv()); !w) return w;
  ReportPageContent page;
  page.title = "Hearthguard balance report";
  page.subtitle = subtitle;
  page.lines = table;
  // A list of one table takes the single-run branch of FirstDayTable, so each cell is a plain day
  // instead of three percentiles.
  page.summary = FirstDayTable({table});
  return WriteTextFile(dir + "/report.html", ReportPageHtml(page));
}

Result<void> WriteBatchReport(const std::string& dir, const std::vector<DayTable>& runs, const std::string& subtitle) {
  if (auto made = MakeDir(dir); !made) return made;
  ReportPageContent page;
  page.title = "Hearthguard balance report: " + std::to_string(runs.size()) + " seeds";
  page.subtitle = subtitle + "; lines: median, bands: 10th to 90th percentile";
  page.low = PercentileTable(runs, 10);
  page.lines = PercentileTable(runs, 50);
  page.high = PercentileTable(runs, 90);
  page.summary = FirstDayTable(runs);
  page.summaryTitle = "First day at a level: 10th percentile / median / 90th percentile of the seeds (-: not by the end)";

  std::string csv = "stat";
  for (const auto& c : page.lines.columns) csv += "," + c;
  csv += "\n";
  // Pointers avoid copying the three tables. The file holds all p10 days, then all median days,
  // then all p90 days, told apart by the first column.
  for (const auto& [name, stat] : {std::pair{"p10", &page.low}, {"median", &page.lines}, {"p90", &page.high}}) {
    for (const auto& row : stat->rows) {
      csv += name;
      for (double v : row) csv += "," + FormatNumber(v);
      csv += "\n";
    }
  }
  if (auto w = WriteTextFile(dir + "/summary.csv", csv); !w) return w;
  return WriteTextFile(dir + "/report.html", ReportPageHtml(page));
}

}  // namespace hg
