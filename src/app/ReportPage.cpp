/*
 * Turns day tables into the text of one HTML page with an SVG chart per group of columns.
 * ReportPageHtml copies its input, adds the derived columns to the lines and to whichever band
 * tables have rows, then hands each entry of Charts to ChartSvg. Charts and tables are tied
 * together only by column names, so a series whose column is missing is dropped, and a chart with
 * no series left comes back as an empty string and is skipped. The text is returned to the caller;
 * nothing is written to disk here.
 */
#include "app/ReportPage.h"

#include "app/BalanceRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace hg {
namespace {

// One line of a chart: `column` is the name looked up in the table, `label` the text in the
// legend.
struct Series {
  std::string column;
  std::string label;
};
struct Chart {
  std::string title;
  std::vector<Series> series;
  /// Drawn on a scale of powers of ten (values below 1 sit on the 1 line),
  /// so a day of many trades does not flatten every other day.
  bool log = false;
};

// Columns the page makes from the recorded ones.
constexpr const char* kVillageLevel = "village_level";
constexpr const char* kMinutesPerUpgrade = "minutes_per_upgrade";
/// Days over which minutes per upgrade are taken, so days without an upgrade
/// do not read as endless.
constexpr size_t kUpgradeWindow = 5;

/// `t` with the derived columns: the houses' mean level, and the minutes of
/// play per upgrade over the last kUpgradeWindow days (the last value held
/// while the window has no upgrade).
DayTable WithDerivedColumns(DayTable t) {
  // Indices are looked up before any column is added. New columns go at the end, so these stay
  // valid while the rows grow.
  std::vector<int> houses;
  for (const std::string& column : BalanceRecorder::BuildingColumns(t)) houses.push_back(t.Column(column));
  const int minutes = t.Column("play_minutes"), upgrades = t.Column("upgrades");
  // The names are added in the same order, and under the same conditions, as the values pushed
  // onto each row below; changing one side alone would shift values under the wrong heading.
  if (!houses.empty()) t.columns.emplace_back(kVillageLevel);
  if (minutes >= 0 && upgrades >= 0) t.columns.emplace_back(kMinutesPerUpgrade);
  // Stays 0 until the first upgrade, so the days before it chart as 0.
  double held = 0;
  for (size_t r = 0; r < t.rows.size(); ++r) {
    std::vector<double>& row = t.rows[r];
    if (!houses.empty()) {
      double sum = 0;
      for (int h : houses) sum += t.rows[r][h];
      row.push_back(sum / static_cast<double>(houses.size()));
    }
    if (minutes >= 0 && upgrades >= 0) {
      double played = 0, made = 0;
      // The window ends at the current row: row 7 sums rows 3 to 7, row 2 only rows 0 to 2.
      // Comparing before subtracting keeps the unsigned index from wrapping. A window of 60
      // minutes and 3 upgrades gives 20.
      for (size_t w = r + 1 > kUpgradeWindow ? r + 1 - kUpgradeWindow : 0; w <= r; ++w) {
        played += t.rows[w][minutes];
        made += t.rows[w][upgrades];
      }
      if (made > 0) held = played / made;
      row.push_back(held);
    }
  }
  return t;
}

/// The charts of a table: the houses' levels (whatever houses it has), then the rest.
std::vector<Chart> Charts(const DayTable& table) {
  // This chart's series come from the table itself, so a new kind of house appears without a
  // change here; the other charts name their columns outright.
  Chart levels{"Building levels at dawn (0: not built)", {}};
  for (const std::string& column : BalanceRecorder::BuildingColumns(table)) {
    std::string label = column;
    std::replace(label.begin(), label.end(), '_', ' ');
    levels.series.push_back({column, label});
  }
  std::vector<Chart> charts = {
      levels,
      {"Enemy level against village level",
       {{"enemy_level", "the night's enemy"}, {kVillageLevel, "village (mean house level)"}}},
      {"Minutes of play per upgrade (" + std::to_string(kUpgradeWindow) + "-day window)",
       {{kMinutesPerUpgrade, "minutes per upgrade"}}},
      {"Wood income per day by source",
       {{"wood_from_citizens", "citizens (trees cut)"}, {"wood_from_sawmill", "sawmill (collected)"}}},
      {"Money earned per day by source (log scale)",
       {{"money_from_kills", "from kills"}, {"money_from_trades", "from trades (net)"}},
       true},
      {"Wallet at dawn", {{"wood", "wood"}, {"money", "money"}}},
      {"Enemies per night",
       {{"enemies_spawned", "spawned"},
        {"killed_by_warriors", "killed by warriors"},
        {"killed_by_cannonballs", "killed by cannonballs"},
        {"alive_at_dawn", "alive at dawn"}}},
      {"Villagers",
       {{"citizens_total", "citizens"},
        {"citizens_awake", "citizens awake at dusk"},
        {"warriors_total", "warriors"},
        {"warriors_awake", "warriors awake at dawn"},
        {"warriors_lost", "warriors lost"}}},
  };
  return charts;
}

// Taken in series order and reused from the start after the sixth.
constexpr const char* kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b"};
// In viewBox units. The margins leave a plot 490 wide and 192 high, with room at the left for
// value labels and below for day labels.
constexpr double kWidth = 560, kHeight = 240, kLeft = 56, kRight = 14, kTop = 14, kBottom = 34;

std::string Num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

/// A step of 1, 2 or 5 times a power of ten giving about five ticks up to `max`.
double NiceStep(double max) {
  if (max <= 0) return 1;
  // For a maximum of 230, raw is 46 and the power 10, so 50 is the first candidate large enough.
  // The result is never below 1: a maximum of 3 has a raw step of 0.6 and still gets ticks at 0,
  // 1, 2 and 3.
  double raw = max / 5;
  double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return std::max(1.0, m * power);
  }
  return std::max(1.0, 10 * power);
}

std::string ChartSvg(const Chart& chart, const ReportPageContent& c) {
  const DayTable& t = c.lines;

  // A band needs both edges; with either table empty only the lines are drawn.
  const bool band = !c.low.rows.empty() && !c.high.rows.empty();
  int day = t.Column("day");
  // Points into `chart.series`, which outlives this list. A series keeps its place among those
  // shown, and that place picks its colour in both the plot and the legend.
  std::vector<std::pair<const Series*, int>> shown;
  for (const Series& s : chart.series) {
    if (int col = t.Column(s.column); col >= 0) shown.emplace_back(&s, col);
  }
  if (shown.empty() || day < 0 || t.rows.empty()) return "";
  double x0 = t.rows.front()[day], x1 = t.rows.back()[day];
  // A single day would make the span 0 and X divide by it, so the axis is widened to one day.
  if (x1 <= x0) x1 = x0 + 1;
  // Starting at 1 keeps the scale above zero when every value is 0. The upper band edge is
  // included below so that the band fits in the plot as well as the line.
  double yMax = 1;
  for (auto [s, col] : shown) {
    for (const auto* table : {&t, &c.high}) {
      int at = table->Column(s->column);
      if (at < 0) continue;
      for (const auto& row : table->rows) yMax = std::max(yMax, row[at]);
    }
  }
  double step = NiceStep(yMax);
  // The top is rounded up to a tick. On the linear scale 230 with step 50 becomes 250; on the log
  // scale 4200 becomes 10000. The log top is at least 10, since a top of 1 would make Y divide by
  // log10(1), which is 0.
  yMax = chart.log ? std::pow(10.0, std::max(1.0, std::ceil(std::log10(yMax)))) : std::ceil(yMax / step) * step;
  auto X = [&](double d) { return kLeft + (d - x0) / (x1 - x0) * (kWidth - kLeft - kRight); };
  // SVG's y grows downwards, hence 1 - share: 125 of 250 lands at 14 + 0.5 * 192 = 110. On the log
  // scale values below 1 are raised to 1, so Y(0) is the bottom line on both scales and the axis
  // code can use it for either.
  auto Y = [&](double v) {
    const double share = chart.log ? std::log10(std::max(v, 1.0)) / std::log10(yMax) : v / yMax;
    return kTop + (1 - share) * (kHeight - kTop - kBottom);
  };
  std::vector<double> ticks;
  // The log scale starts at 1 and multiplies, as starting from 0 would never advance. The small
  // allowance keeps rounding in the repeated steps from losing the top tick.
  for (double v = chart.log ? 1 : 0; v <= yMax + 1e-9; v = chart.log ? v * 10 : v + step) ticks.push_back(v);

  std::string svg = "<svg viewBox=\"0 0 " + Num(kWidth) + " " + Num(kHeight) +
                    "\" role=\"img\" aria-label=\"" + HtmlEscape(chart.title) + "\">\n";
  for (double v : ticks) {
    svg += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(Y(v)) + "\" y2=\"" +
           Num(Y(v)) + "\" stroke=\"#ddd\"/>";
    svg += "<text x=\"" + Num(kLeft - 6) + "\" y=\"" + Num(Y(v) + 4) + "\" text-anchor=\"end\">" + FormatNumber(v) +
           "</text>\n";
  }
  double dayStep = NiceStep(x1 - x0);
  // Begins at the first multiple of the step inside the range: days 1 to 30 have a step of 10 and
  // get labels at 10, 20 and 30.
  for (double d = std::ceil(x0 / dayStep) * dayStep; d <= x1 + 1e-9; d += dayStep) {
    svg += "<line x1=\"" + Num(X(d)) + "\" x2=\"" + Num(X(d)) + "\" y1=\"" + Num(Y(0)) + "\" y2=\"" + Num(Y(0) + 4) +
           "\" stroke=\"#666\"/>";
    svg += "<text x=\"" + Num(X(d)) + "\" y=\"" + Num(Y(0) + 17) + "\" text-anchor=\"middle\">" + FormatNumber(d) +
           "</text>\n";
  }
  svg += "<text x=\"" + Num((kLeft + kWidth - kRight) / 2) + "\" y=\"" + Num(kHeight - 2) +
         "\" text-anchor=\"middle\">day</text>\n";
  svg += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(Y(0)) + "\" y2=\"" +
         Num(Y(0)) + "\" stroke=\"#666\"/>\n";
  for (size_t i = 0; i < shown.size(); ++i) {
    auto [s, col] = shown[i];
    const char* colour = kColours[i % std::size(kColours)];
    int lo = c.low.Column(s->column), hi = c.high.Column(s->column);
    if (band && lo >= 0 && hi >= 0) {
      // Rows are paired by index and take their day from the main table, so the band stops at the
      // shortest of the three.
      size_t n = std::min({t.rows.size(), c.low.rows.size(), c.high.rows.size()});
      std::string points;
      for (size_t r = 0; r < n; ++r) points += Num(X(t.rows[r][day])) + "," + Num(Y(c.high.rows[r][hi])) + " ";
      // Goes back along the lower edge from the last day to the first, so the outline closes
      // without crossing itself. The test happens before the decrement, which lets an unsigned
      // index run down to 0.
      for (size_t r = n; r-- > 0;) points += Num(X(t.rows[r][day])) + "," + Num(Y(c.low.rows[r][lo])) + " ";
      svg += std::string("<polygon points=\"") + points + "\" fill=\"" + colour + "\" fill-opacity=\"0.15\"/>\n";
    }
    std::string points;
    for (const auto& row : t.rows) points += Num(X(row[day])) + "," + Num(Y(row[col])) + " ";
    svg += std::string("<polyline points=\"") + points + "\" fill=\"none\" stroke=\"" + colour +
           "\" stroke-width=\"2\"/>\n";
  }
  svg += "</svg>\n<div class=\"legend\">";
  for (size_t i = 0; i < shown.size(); ++i) {
    svg += std::string("<span><i style=\"background:") + kColours[i % std::size(kColours)] + "\"></i>" +
           HtmlEscape(shown[i].first->label) + "</span>";
  }
  return svg + "</div>\n";
}

}  // namespace

std::string HtmlEscape(const std::string& text) {
  std::string out;
  // Works on one input character at a time, so the & of an entity just written is not escaped
  // again.
  for (char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += ch;
    }
  }
  return out;
}

std::string ReportPageHtml(const ReportPageContent& c) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + HtmlEscape(c.title) +
      "</title>\n<style>\n"
      "body{font:14px/1.4 sans-serif;margin:16px 24px;color:#222;background:#fff}\n"
      "h1{font-size:20px;margin:0 0 4px}p.sub{margin:0 0 12px;color:#555}\n"
      ".charts{display:grid;grid-template-columns:repeat(auto-fill,minmax(380px,1fr));gap:10px 24px}\n"
      ".wide{grid-column:1/-1}\n"
      "figure{margin:0}figcaption{font-weight:bold;margin:4px 0}svg{width:100%;height:auto;font-size:15px}\n"
      ".legend span{margin-right:12px;white-space:nowrap}.legend i{display:inline-block;width:10px;height:10px;"
      "margin-right:4px}\n"
      "table{border-collapse:collapse;font-size:12px}td,th{border:1px solid #ccc;padding:1px 6px;text-align:right}"
      "th{background:#f3f3f3}\n"
      "</style>\n</head>\n<body>\n<h1>" +
      HtmlEscape(c.title) + "</h1>\n<p class=\"sub\">" + HtmlEscape(c.subtitle) + "</p>\n";
  html += "<div class=\"charts\">\n";
  if (!c.summary.empty()) {
    html += "<figure class=\"wide\"><figcaption>" + HtmlEscape(c.summaryTitle) + "</figcaption>\n<table>\n";
    // Row 0 is the header and gets th cells; the rows after it get td.
    for (size_t r = 0; r < c.summary.size(); ++r) {
      html += "<tr>";
      for (const auto& cell : c.summary[r]) html += (r ? "<td>" : "<th>") + HtmlEscape(cell) + (r ? "</td>" : "</th>");
      html += "</tr>\n";
    }
    html += "</table></figure>\n";
  }
  // The derived columns go into a copy because the caller's content is const. The band tables need
  // them too, as ChartSvg looks up each series by name in all three tables and draws no band where
  // one lacks it.
  ReportPageContent derived = c;
  derived.lines = WithDerivedColumns(c.lines);
  if (!c.low.rows.empty()) derived.low = WithDerivedColumns(c.low);
  if (!c.high.rows.empty()) derived.high = WithDerivedColumns(c.high);
  // Charts needs only the recorded house columns; the derived names it mentions are resolved later
  // by ChartSvg against `derived`.
  for (const Chart& chart : Charts(c.lines)) {
    std::string svg = ChartSvg(chart, derived);
    if (!svg.empty()) html += "<figure><figcaption>" + HtmlEscape(chart.title) + "</figcaption>\n" + svg + "</figure>\n";
  }
  return html + "</div>\n</body>\n</html>\n";
}

}  // namespace hg
