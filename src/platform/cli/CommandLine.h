#pragma once
// The program's command line: options bound to the caller's variables, the
// checks their values must pass, the help that lists them, and the outcome
// of reading argv as a value the caller must look at. Options are written
// "--name VALUE" or "--name=VALUE"; a name list such as "-v,--verbose" gives
// one option several names. The help (-h, --help) is always there.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/cli/CommandLineOption.h"
#include "platform/cli/CommandLineParse.h"

namespace hg {

class CommandLine {
 public:
  /// What the help says of each option, in the order they were added (the help flag first).
  struct Entry {
    /// Every name, comma-separated as in the help ("-v,--verbose").
    std::string names;
    /// The value's name as the help shows it ("FILE", "SECONDS", or the kind:
    /// "TEXT", "INT"); empty for a flag.
    std::string valueName;
    std::string description;
    /// Empty for an option hidden from the help.
    std::string group;
  };

  /// `summary` is the help's first line.
  explicit CommandLine(const std::string& summary);
  ~CommandLine();
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  /// Text the help ends with, after the options.
  void SetFooter(const std::string& text);
  /// A flag that ends parsing as Shown with `text` and a newline, as the help does.
  void SetVersionFlag(const std::string& names, const std::string& text, const std::string& description);

  /// A flag: `target` becomes true when it is given, once or more ("-vv" too;
  /// "--name=false" sets it false).
  /// Adding a name already taken, or a malformed one, is a bug: it throws std::runtime_error.
  CommandLineOption AddFlag(const std::string& names, bool& target, const std::string& description);
  /// An option with one value, stored into `target` when the line is read
  /// (a later occurrence of a single-value option is refused). The help names
  /// the value TEXT, INT, UINT or FLOAT unless the option's ValueName says; a value that does not convert is
  /// refused as "Could not convert: NAME = VALUE". Throws as AddFlag does.
  CommandLineOption AddOption(const std::string& names, std::string& target, const std::string& description);
  CommandLineOption AddOption(const std::string& names, int& target, const std::string& description);
  /// UINT takes decimal digits only and at most 18446744073709551615; anything
  /// else ("-1", "0x10", "1.5", 2^64) is refused as "must be a whole number
  /// from 0 to 18446744073709551615, got VALUE" rather than wrapped or clamped.
  CommandLineOption AddOption(const std::string& names, unsigned long long& target, const std::string& description);
  CommandLineOption AddOption(const std::string& names, float& target, const std::string& description);
  /// As above; `target` stays empty unless the option is given.
  CommandLineOption AddOption(const std::string& names, std::optional<int>& target, const std::string& description);
  CommandLineOption AddOption(const std::string& names, std::optional<double>& target, const std::string& description);
  /// An option taking one or more values each time it is given ("TEXT ..."
  /// in the help), all appended to `target` in order.
  CommandLineOption AddOption(const std::string& names, std::vector<std::string>& target,
                              const std::string& description);

  /// Reads the arguments after argv[0] (the program, named in the help's
  /// usage line) into the bound variables; read once. Refused for an unknown
  /// option or a stray argument ("The following argument was not expected:
  /// ARG"), a missing value ("NAME: 1 required TYPE missing"), a value that
  /// does not convert or fails a check. Variables may hold values read
  /// before a refusal.
  CommandLineParse Parse(int argc, const char* const* argv);

  /// Every option, hidden ones included, in the order added.
  std::vector<Entry> Entries() const;
  /// What --help prints: the summary, the usage line, each group's options
  /// with their value names and descriptions wrapped within 80 columns, the footer.
  std::string HelpText() const;

 private:
  friend struct CommandLineAccess;
  struct Impl;
  CommandLineOption Handle(std::size_t index) { return CommandLineOption(*this, index); }
  std::unique_ptr<Impl> impl_;
};

}  // namespace hg
