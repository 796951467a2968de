#pragma once
// One option of a CommandLine, handed back when it is added: its checks and
// its place in the help are set through it, and after parsing it tells
// whether the option was given. A handle: it stays valid as long as the
// CommandLine it came from.
#include <cstddef>
#include <string>

#include "platform/cli/CommandLineCheck.h"

namespace hg {

class CommandLine;

class CommandLineOption {
 public:
  /// Adds a check every value must pass before it is stored; checks run in
  /// the order added and the first that fails refuses the line as
  /// "NAME: MESSAGE". Returns this handle.
  CommandLineOption& Check(const CommandLineCheck& check);
  /// Lists the option under `group` in the help ("Options" unless set). An
  /// empty group hides it from the help; it is still read. Returns this handle.
  CommandLineOption& Group(const std::string& group);
  /// What the help calls the value ("FILE", "DIR", "SECONDS", "N"). Returns this handle.
  CommandLineOption& ValueName(const std::string& name);
  /// After CommandLine::Parse: true when the option was on the line at least once.
  bool Given() const;

 private:
  friend class CommandLine;
  CommandLineOption(CommandLine& line, std::size_t index) : line_(&line), index_(index) {}
  CommandLine* line_;
  std::size_t index_;
};

}  // namespace hg
