#pragma once
// A test an option's value must pass before it is stored; a value that fails
// refuses the whole command line with a message naming the option. Each check
// also adds a word to the option's value name in the help ("INT:POSITIVE").
#include <string>

namespace hg {

class CommandLineCheck {
 public:
  /// A path to a file that exists and is not a folder; help adds "FILE".
  /// Refused as "File does not exist: PATH" or "File is actually a directory: PATH".
  static CommandLineCheck ExistingFile();
  /// A path to a folder that exists; help adds "DIR".
  /// Refused as "Directory does not exist: PATH" or "Directory is actually a file: PATH".
  static CommandLineCheck ExistingDirectory();
  /// A number above zero; help adds "POSITIVE". Refused, like anything that
  /// is not a number, as "must be a number above 0, got TEXT".
  static CommandLineCheck PositiveNumber();
  /// A number of zero or more; help adds "NONNEGATIVE". Refused as
  /// "must be a number of 0 or more, got TEXT".
  static CommandLineCheck NonNegativeNumber();
  /// A number from `lo` to `hi` inclusive; NaN, infinities and text that is
  /// not a number are refused as "WHAT must be a number from LO to HI, got
  /// TEXT". Help adds "NUMBER in [LO, HI]". LO and HI are written as a
  /// stream writes doubles (0.0001, 10, 0.5).
  static CommandLineCheck Within(double lo, double hi, std::string what);

 private:
  // The option applies it with the parsing library's own checks.
  friend class CommandLineOption;
  enum class Kind { ExistingFile, ExistingDirectory, PositiveNumber, NonNegativeNumber, Within };
  explicit CommandLineCheck(Kind kind) : kind_(kind) {}
  Kind kind_;
  // A Within check's bounds and the name of its value.
  double lo_ = 0, hi_ = 0;
  std::string what_;
};

}  // namespace hg
