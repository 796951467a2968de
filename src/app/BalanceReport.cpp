#include "app/BalanceReport.h"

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
  std::filesystem::create_directories(dir, ec);
  if (ec) return Fail("cannot make the report folder " + dir + ": " + ec.message());
  return {};
}

}  // namespace

Result<void> WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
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
  constexpr double kNever = std::numeric_limits<double>::infinity();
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
      row.push_back(std::isfinite(median) ? FormatNumber(median) : "-");
      table.push_back(std::move(row));
    }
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
  page.summary = MilestoneTable({table}, {"this run"});
  return WriteTextFile(dir + "/report.html", ReportPageHtml(page));
}

Result<void> WriteBatchReport(const std::string& dir, const std::vector<DayTable>& runs,
                              const std::vector<std::string>& runNames, const std::string& subtitle) {
  if (auto made = MakeDir(dir); !made) return made;
  ReportPageContent page;
  page.title = "Hearthguard balance report: " + std::to_string(runs.size()) + " seeds";
  page.subtitle = subtitle + "; lines: median, bands: 10th to 90th percentile";
  page.low = PercentileTable(runs, 10);
  page.lines = PercentileTable(runs, 50);
  page.high = PercentileTable(runs, 90);
  page.summary = MilestoneTable(runs, runNames);

  std::string csv = "stat";
  for (const auto& c : page.lines.columns) csv += "," + c;
  csv += "\n";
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
