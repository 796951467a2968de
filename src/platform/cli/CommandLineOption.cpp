#include "platform/cli/CommandLineOption.h"

#include <CLI/CLI.hpp>

#include "platform/cli/CommandLineAccess.h"

namespace hg {
namespace {

// A number within [lo, hi]; NaN fails every comparison and infinities lie past
// any finite bounds, so both are refused too.
CLI::Validator Within(double lo, double hi, const std::string& what) {
  return CLI::Validator(
      [lo, hi, what](std::string& text) -> std::string {
        double v = 0;
        if (!CLI::detail::lexical_cast(text, v) || !(v >= lo && v <= hi)) {
          return what + " must be a number from " + CLI::detail::to_string(lo) + " to " + CLI::detail::to_string(hi) +
                 ", got " + text;
        }
        return {};
      },
      "NUMBER in [" + CLI::detail::to_string(lo) + ", " + CLI::detail::to_string(hi) + "]");
}

// A number above zero, or of zero or more: CLI11's own checks print the
// largest double in full when refusing, so the player gets a plain sentence.
// NaN fails the comparison and is refused; infinity is as CLI11 allowed it.
CLI::Validator AtLeast(bool zeroAllowed, const std::string& typeName) {
  return CLI::Validator(
      [zeroAllowed](std::string& text) -> std::string {
        double v = 0;
        const bool ok = CLI::detail::lexical_cast(text, v) && (zeroAllowed ? v >= 0 : v > 0);
        if (!ok) return std::string(zeroAllowed ? "must be a number of 0 or more" : "must be a number above 0") + ", got " + text;
        return {};
      },
      typeName);
}

}  // namespace

CommandLineOption& CommandLineOption::Check(const CommandLineCheck& check) {
  CLI::Option& option = CommandLineAccess::Option(*line_, index_);
  switch (check.kind_) {
    case CommandLineCheck::Kind::ExistingFile:
      option.check(CLI::ExistingFile);
      break;
    case CommandLineCheck::Kind::ExistingDirectory:
      option.check(CLI::ExistingDirectory);
      break;
    case CommandLineCheck::Kind::PositiveNumber:
      option.check(AtLeast(false, "POSITIVE"));
      break;
    case CommandLineCheck::Kind::NonNegativeNumber:
      option.check(AtLeast(true, "NONNEGATIVE"));
      break;
    case CommandLineCheck::Kind::Within:
      option.check(Within(check.lo_, check.hi_, check.what_));
      break;
  }
  return *this;
}

CommandLineOption& CommandLineOption::Group(const std::string& group) {
  CommandLineAccess::Option(*line_, index_).group(group);
  return *this;
}

bool CommandLineOption::Given() const { return CommandLineAccess::Option(*line_, index_).count() > 0; }

}  // namespace hg
