#pragma once
// The command-line side of the save history: list the kept saves of a data
// directory, and make one of them the save again.
#include <iosfwd>
#include <string>

namespace hg {

/// Prints the saves kept in `dataDir` (empty: the default), newest first, one
/// a line with its number, time, day, amounts and why it was kept. Returns
/// the exit status: 0, or 1 when the store cannot be opened or read.
int ListSaves(const std::string& dataDir, std::ostream& out, std::ostream& err);
/// Makes kept save number `id` the save (the current one is kept first).
/// Returns 0, 2 when there is no such save or its text cannot be read as
/// progress (nothing changed), or 1 when the store fails.
int RestoreSave(const std::string& dataDir, int id, std::ostream& out, std::ostream& err);

}  // namespace hg
