#pragma once
// The balance report's page: one self-contained HTML file (inline style and
// SVG, no script and nothing fetched) with a chart per group of columns.
#include <string>
#include <vector>

#include "app/DayTable.h"

namespace hg {

struct ReportPageContent {
  std::string title;
  /// One line under the title (what was run).
  std::string subtitle;
  /// The run's table, or a batch's median.
  DayTable lines;
  /// A batch's 10th and 90th percentiles, drawn as a band around each line;
  /// empty tables for a single run.
  DayTable low, high;
  /// A table shown above the charts, in a row of its own: a header row,
  /// then rows (may be empty), under `summaryTitle`.
  std::vector<std::vector<std::string>> summary;
  std::string summaryTitle = "First day at a level (-: not by the end)";
};

/// The page's text. Columns the charts expect but `lines` lacks are left
/// out. Besides the recorded columns it charts the houses' mean level and
/// the minutes of play per upgrade over five days (from play_minutes and
/// upgrades); money by source is drawn on a scale of powers of ten.
std::string ReportPageHtml(const ReportPageContent& content);

/// `text` with &, <, > and " escaped for HTML.
std::string HtmlEscape(const std::string& text);

}  // namespace hg
