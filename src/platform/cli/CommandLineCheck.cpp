/*
 * Builds checks as plain data: a kind, plus bounds and a label for Within. No value is tested
 * here; CommandLineOption::Check turns the kind into a validator when the check is attached.
 */
#include "platform/cli/CommandLineCheck.h"

#include <utility>

namespace hg {

CommandLineCheck CommandLineCheck::ExistingFile() { return CommandLineCheck(Kind::ExistingFile); }
CommandLineCheck CommandLineCheck::ExistingDirectory() { return CommandLineCheck(Kind::ExistingDirectory); }
CommandLineCheck CommandLineCheck::PositiveNumber() { return CommandLineCheck(Kind::PositiveNumber); }
CommandLineCheck CommandLineCheck::NonNegativeNumber() { return CommandLineCheck(Kind::NonNegativeNumber); }

// The bounds are kept in the order given, so a lo of 10 with a hi of 0 would refuse every value.
CommandLineCheck CommandLineCheck::Within(double lo, double hi, std::string what) {
  CommandLineCheck check(Kind::Within);
  check.lo_ = lo;
  check.hi_ = hi;
  check.what_ = std::move(what);
  return check;
}

}  // namespace hg
