#pragma once
// Percentiles of a batch of runs, for the report's median and spread lines.
#include <vector>

#include "app/DayTable.h"

namespace hg {

/// The `p`-th percentile (0 to 100) of `values`, interpolating linearly
/// between the two nearest ranks (the 50th of 1, 2, 3, 4 is 2.5); 0 for no values.
double Percentile(std::vector<double> values, double p);

/// Row by row and column by column, the `p`-th percentile across `runs`
/// (all with the columns of the first; rows up to the shortest run).
DayTable PercentileTable(const std::vector<DayTable>& runs, double p);

}  // namespace hg
