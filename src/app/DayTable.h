#pragma once
// A table of numbers with one row per game day and named columns: what the
// balance report writes as CSV and reads back to combine seeds.
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Result.h"

namespace hg {

struct DayTable {
  std::vector<std::string> columns;
  /// Each row holds one value per column.
  std::vector<std::vector<double>> rows;

  /// The index of column `name`, or -1.
  int Column(std::string_view name) const;
  /// Header line, then one line per row; whole numbers without decimals,
  /// others with up to six significant digits.
  std::string ToCsv() const;
  /// Parses what ToCsv writes; a missing header, a short or long row or a
  /// cell that is not a number fails naming `file`, the line and the column.
  static Result<DayTable> FromCsv(std::string_view text, const std::string& file);
  /// The first row's value of `dayColumn` at which `column` is at least
  /// `value`, or -1 when no row reaches it (or a column is missing).
  double FirstReaching(std::string_view column, double value, std::string_view dayColumn = "day") const;
};

/// One number as the report prints it (see DayTable::ToCsv).
std::string FormatNumber(double value);

}  // namespace hg
