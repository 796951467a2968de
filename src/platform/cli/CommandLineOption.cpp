#include "platform/cli/CommandLineOption.h"

#include <CLI/CLI.hpp>

#include "platform/cli/CommandLineAccess.h"

namespace hg {
namespace {

// A number within [lo, hi]; NaN and infinities fail both comparisons, so they are refused too.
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

CLI::Validator ValidatorFor(const CommandLineCheck& check) {
  switch (check.GetKind()) {
    case CommandLineCheck::Kind::ExistingFile:
      return CLI::ExistingFile;
    case CommandLineCheck::Kind::ExistingDirectory:
      return CLI::ExistingDirectory;
    case CommandLineCheck::Kind::PositiveNumber:
      return CLI::PositiveNumber;
    case CommandLineCheck::Kind::NonNegativeNumber:
      return CLI::NonNegativeNumber;
    case CommandLineCheck::Kind::Within:
      break;
  }
  return Within(check.Low(), check.High(), check.What());
}

}  // namespace

CommandLineOption& CommandLineOption::Check(const CommandLineCheck& check) {
  CommandLineAccess::Option(*line_, index_).check(ValidatorFor(check));
  return *this;
}

CommandLineOption& CommandLineOption::Group(const std::string& group) {
  CommandLineAccess::Option(*line_, index_).group(group);
  return *this;
}

bool CommandLineOption::Given() const { return CommandLineAccess::Option(*line_, index_).count() > 0; }

}  // namespace hg
