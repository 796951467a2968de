/*
 * Holds the day table's text form and lookups. ToCsv writes a header and one line per row through
 * FormatNumber; FromCsv reads that form back, checking each row's width against the header, so
 * lookups on a parsed table can index any row by column number. Cells are neither quoted nor
 * escaped, so a column name must not contain a comma.
 */
#include "app/DayTable.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace hg {
namespace {

// Empty cells are kept: "a,,b" gives three cells and "a," gives two. The views point into the
// caller's text and must not outlive it.
std::vector<std::string_view> SplitCells(std::string_view line) {
  std::vector<std::string_view> cells;
  size_t start = 0;
  while (true) {
    size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return cells;
    start = comma + 1;
  }
}

}  // namespace

std::string FormatNumber(double value) {
  // Whole numbers print without a fraction or exponent, and the 1e15 bound keeps the cast within
  // long long. Others get six significant digits: 2.5 stays "2.5", but 0.1234567 becomes
  // "0.123457" and does not read back exactly.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
    return std::to_string(static_cast<long long>(value));
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

int DayTable::Column(std::string_view name) const {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (columns[i] == name) return static_cast<int>(i);
  }
  return -1;
}

std::string DayTable::ToCsv() const {
  std::string out;
  for (size_t i = 0; i < columns.size(); ++i) out += (i ? "," : "") + columns[i];
  out += "\n";
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + FormatNumber(row[i]);
    out += "\n";
  }
  return out;
}

Result<DayTable> DayTable::FromCsv(std::string_view text, const std::string& file) {
  DayTable table;
  int lineNo = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Blank lines are counted before being skipped, so error messages give the line's real place
    // in the file.
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) continue;
    auto cells = SplitCells(line);
    // The first line that is not blank is the header.
    if (table.columns.empty()) {
      for (auto c : cells) {
        if (c.empty()) return Fail(file + ":" + std::to_string(lineNo) + ": an empty column name in the header");
        table.columns.emplace_back(c);
      }
      continue;
    }
    if (cells.size() != table.columns.size()) {
      return Fail(file + ":" + std::to_string(lineNo) + ": " + std::to_string(cells.size()) + " cells, the header has " +
                  std::to_string(table.columns.size()));
    }
    std::vector<double> row;
    for (size_t i = 0; i < cells.size(); ++i) {
      double v = 0;
      auto [ptr, ec] = std::from_chars(cells[i].data(), cells[i].data() + cells[i].size(), v);
      // The whole cell must be a number: "12x" stops early and fails, as does an empty cell.
      // from_chars accepts "inf" and "nan", hence the finite check.
      if (ec != std::errc{} || ptr != cells[i].data() + cells[i].size() || !std::isfinite(v)) {
        return Fail(file + ":" + std::to_string(lineNo) + ": column " + table.columns[i] + ": \"" +
                    std::string(cells[i]) + "\" is not a number");
      }
      row.push_back(v);
    }
    table.rows.push_back(std::move(row));
  }
  if (table.columns.empty()) return Fail(file + ": no header line");
  return table;
}

// Takes the first match in row order, so rows must run by day. For levels 3, 5, 6 on days 1, 2, 3,
// reaching 5 gives 2. A result of -1 means never reached or an unknown column.
double DayTable::FirstReaching(std::string_view column, double value, std::string_view dayColumn) const {
  int c = Column(column), d = Column(dayColumn);
  if (c < 0 || d < 0) return -1;
  for (const auto& row : rows) {
    if (row[c] >= value) return row[d];
  }
  return -1;
}

}  // namespace hg
