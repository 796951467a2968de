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
      "");
}

// A number above zero, or of zero or more: CLI11's own checks print the
// largest double in full when refusing, so the player gets a plain sentence.
// NaN fails the comparison and is refused; infinity is as CLI11 allowed it.
CLI::Validator AtLeast(bool zeroAllowed) {
  return CLI::Validator(
      [zeroAllowed](std::string& text) -> std::string {
        double v = 0;
        const bool ok = CLI::detail::lexical_cast(text, v) && (zeroAllowed ? v >= 0 : v > 0);
        if (!ok) return std::string(zeroAllowed ? "must be a number of 0 or more" : "must be a number above 0") + ", got " + text;
        return {};
      },
      "");
}

}  // namespace

CommandLineOption& CommandLineOption::Check(const CommandLineCheck& check) {
  CLI::Option& option = CommandLineAccess::Option(*line_, index_);
  switch (check.kind_) {
    case CommandLineCheck::Kind::ExistingFile:
      // The help names the value itself (ValueName); the check adds nothing to it.
      option.check(CLI::Validator(CLI::ExistingFile).description(""));
      break;
    case CommandLineCheck::Kind::ExistingDirectory:
      option.check(CLI::Validator(CLI::ExistingDirectory).description(""));
      break;
    case CommandLineCheck::Kind::PositiveNumber:
      option.check(AtLeast(false));
      break;
    case CommandLineCheck::Kind::NonNegativeNumber:
      option.check(AtLeast(true));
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

CommandLineOption& CommandLineOption::ValueName(const std::string& name) {
  CommandLineAccess::Option(*line_, index_).type_name(name);
  return *this;
}

bool CommandLineOption::Given() const { return CommandLineAccess::Option(*line_, index_).count() > 0; }

}  // namespace hg
