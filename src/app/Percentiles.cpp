/*
 * Computes percentiles by sorting and interpolating, first for a plain list and then cell by cell
 * over several runs' tables. PercentileTable relies on Percentile for every cell.
 */
#include "app/Percentiles.h"

#include <algorithm>
#include <cmath>

namespace hg {

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // For 10, 20, 30, 40 and p 90, rank is 2.7, so the result is 30 + 10 * 0.7 = 37.
  double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size() - 1);
  size_t low = static_cast<size_t>(std::floor(rank));
  size_t high = std::min(low + 1, values.size() - 1);
  double t = rank - static_cast<double>(low);
  return values[low] + (values[high] - values[low]) * t;
}

DayTable PercentileTable(const std::vector<DayTable>& runs, double p) {
  DayTable out;
  if (runs.empty()) return out;
  out.columns = runs.front().columns;
  size_t rows = runs.front().rows.size();
  for (const auto& run : runs) rows = std::min(rows, run.rows.size());
  for (size_t r = 0; r < rows; ++r) {
    std::vector<double> row;
    for (size_t c = 0; c < out.columns.size(); ++c) {
      std::vector<double> values;
      for (const auto& run : runs) {
        // Matched by name, so column order may differ between runs; a run without the column is
        // left out.
        int at = run.Column(out.columns[c]);
        if (at >= 0) values.push_back(run.rows[r][at]);
      }
      row.push_back(Percentile(std::move(values), p));
    }
    out.rows.push_back(std::move(row));
  }
  return out;
}

}  // namespace hg
