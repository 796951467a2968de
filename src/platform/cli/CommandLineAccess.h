#pragma once
// For the command line library's own sources only: the CLI11 objects behind
// a CommandLine, named by forward declaration so no CLI11 header leaks out.
#include <cstddef>

namespace CLI {
class Option;
}  // namespace CLI

namespace hg {

class CommandLine;

struct CommandLineAccess {
  /// The option a CommandLineOption handle with `index` stands for.
  static CLI::Option& Option(const CommandLine& line, std::size_t index);
};

}  // namespace hg
