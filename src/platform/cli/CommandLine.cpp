/*
 * Wraps a CLI11 parser so that callers see only plain variables, small handles and an outcome
 * value. Adding an option binds it to the caller's variable, files CLI11's pointer in a list and
 * returns a handle holding its place there; checks and help settings later reach the option
 * through that index. Parse runs CLI11, which fills the variables and reports everything but
 * success by throwing, and turns those exceptions into Shown or Refused. The help is laid out here
 * from the same registered options, so options, groups and value names must be set before parsing.
 * Bound variables must outlive the parse.
 */
#include "platform/cli/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

#include "platform/cli/CommandLineAccess.h"

namespace hg {

struct CommandLine::Impl {
  explicit Impl(const std::string& summary) : app(summary) {}
  CLI::App app;
  // What the handles' indices point at; CLI11 keeps the options themselves.
  std::vector<CLI::Option*> options;
};

namespace {

// The type of `target` picks CLI11's conversion and its default value name, so one body serves
// every AddOption overload. The index returned is that of the entry just appended; entries are not
// removed or reordered, which keeps earlier handles right.
template <class T>
std::size_t Bind(CLI::App& app, std::vector<CLI::Option*>& options, const std::string& names, T& target,
                 const std::string& description) {
  options.push_back(app.add_option(names, target, description));
  return options.size() - 1;
}

// CLI11 reads an unsigned value with strtoull, which takes "-1" as its
// largest value, a number past it as the largest, and "0x10" as 16: a seed
// typed wrong would then run a different game without a word.
CLI::Validator WholeNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        unsigned long long v = 0;
        const char* end = text.data() + text.size();
        // Both tests matter: "1.5" and "-1" fail the digit test, while 18446744073709551616 is all
        // digits and fails only because from_chars reports it out of range.
        const bool digits = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
        const std::from_chars_result read = std::from_chars(text.data(), end, v);
        if (!digits || read.ec != std::errc() || read.ptr != end) {
          return "must be a whole number from 0 to " + std::to_string(std::numeric_limits<unsigned long long>::max()) +
                 ", got " + text;
        }
        // An empty string is how a CLI11 validator says the value passed; `text` is left as typed
        // for the conversion that follows.
        return {};
      },
      "");
}

}  // namespace

CommandLine::CommandLine(const std::string& summary) : impl_(std::make_unique<Impl>(summary)) {}
// Defined here, where Impl is complete, because unique_ptr cannot delete a type that is only
// declared, as it is in the header.
CommandLine::~CommandLine() = default;

void CommandLine::SetFooter(const std::string& text) { impl_->app.footer(text); }

void CommandLine::SetVersionFlag(const std::string& names, const std::string& text, const std::string& description) {
  impl_->app.set_version_flag(names, text, description);
}

CommandLineOption CommandLine::AddFlag(const std::string& names, bool& target, const std::string& description) {
  impl_->options.push_back(impl_->app.add_flag(names, target, description));
  return Handle(impl_->options.size() - 1);
}

CommandLineOption CommandLine::AddOption(const std::string& names, std::string& target, const std::string& description) {
  return Handle(Bind(impl_->app, impl_->options, names, target, description));
}
CommandLineOption CommandLine::AddOption(const std::string& names, int& target, const std::string& description) {
  return Handle(Bind(impl_->app, impl_->options, names, target, description));
}
CommandLineOption CommandLine::AddOption(const std::string& names, unsigned long long& target,
                                         const std::string& description) {
  const std::size_t index = Bind(impl_->app, impl_->options, names, target, description);
  // CLI11 runs checks on the raw text before converting it, so a wrong seed is refused before
  // strtoull can wrap or clamp it.
  impl_->options[index]->check(WholeNumber());
  return Handle(index);
}
CommandLineOption CommandLine::AddOption(const std::string& names, float& target, const std::string& description) {
  return Handle(Bind(impl_->app, impl_->options, names, target, description));
}
CommandLineOption CommandLine::AddOption(const std::string& names, std::optional<int>& target,
                                         const std::string& description) {
  return Handle(Bind(impl_->app, impl_->options, names, target, description));
}
CommandLineOption CommandLine::AddOption(const std::string& names, std::optional<double>& target,
                                         const std::string& description) {
  return Handle(Bind(impl_->app, impl_->options, names, target, description));
}
CommandLineOption CommandLine::AddOption(const std::string& names, std::vector<std::string>& target,
                                         const std::string& description) {
  return Handle(Bind(impl_->app, impl_->options, names, target, description));
}

CommandLineParse CommandLine::Parse(int argc, const char* const* argv) {
  try {
    impl_->app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 ends the help and the version by throwing with a success code;
    // its own exit() writes them, so the text is taken from there unchanged.
    if (e.get_exit_code() == 0) {
      // Help is picked out first because its text comes from HelpText rather than CLI11's own
      // formatter; the version falls through to exit() below.
      if (dynamic_cast<const CLI::CallForHelp*>(&e)) return CommandLineParse::Shown(HelpText());
      std::ostringstream out, err;
      impl_->app.exit(e, out, err);
      return CommandLineParse::Shown(out.str());
    }
    return CommandLineParse::Refused(e.what());
  }
  return CommandLineParse::Parsed();
}

std::string CommandLine::HelpText() const {
  constexpr std::size_t kWidth = 80, kColumn = 24;
  std::string program = impl_->app.get_name();
  // CLI11 takes the name from argv[0] while parsing, so "/opt/bin/game" becomes "game" here;
  // before Parse the name is still empty.
  if (const auto slash = program.find_last_of('/'); slash != std::string::npos) program.erase(0, slash + 1);
  std::string text = impl_->app.get_description() + "\nUsage: " + program + " [OPTIONS]\n";
  std::vector<std::string> groups;
  for (const CLI::Option* option : impl_->app.get_options()) {
    const std::string& group = option->get_group();
    // Groups are listed in the order their first option was added, each once; an empty group is
    // skipped, which is what hides its options.
    if (!group.empty() && std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
  }
  for (const std::string& group : groups) {
    text += "\n" + group + ":\n";
    for (const CLI::Option* option : impl_->app.get_options()) {
      if (option->get_group() != group) continue;
      std::string left = "  " + option->get_name(false, true);
      // Puts a space after each comma, "-v,--verbose" becoming "-v, --verbose"; the search resumes
      // two past the comma, beyond the space just inserted.
      for (std::size_t at = left.find(','); at != std::string::npos; at = left.find(',', at + 2)) left.insert(at + 1, " ");
      if (option->get_type_size_max() > 0) {
        left += " " + option->get_type_name();
        if (option->get_items_expected_max() > 1) left += " ...";
      }
      // The description follows in its column, on the next line when the names reach it.
      if (left.size() + 2 > kColumn) {
        // Names of up to 22 characters share the line with their description, leaving at least two
        // spaces before column 24; at 23 they get a line of their own and the cleared text is
        // padded to a blank margin.
        text += left + "\n";
        left.clear();
      }
      left.resize(kColumn, ' ');
      std::string line = left;
      std::istringstream words(option->get_description());
      std::string word;
      bool first = true;
      while (words >> word) {
        // The 1 counts the joining space: a line of 70 characters still takes a 9-letter word,
        // reaching exactly 80, but a 10-letter one moves down. Testing `first` keeps a word too
        // long for any line from leaving a blank line before it; it is written whole, past the
        // width.
        if (!first && line.size() + 1 + word.size() > kWidth) {
          text += line + "\n";
          line = std::string(kColumn, ' ');
          first = true;
        }
        line += (first ? "" : " ") + word;
        first = false;
      }
      // Writes the last, partly filled line, and also the names of an option that has no
      // description.
      text += line + "\n";
    }
  }
  return text + impl_->app.get_footer() + "\n";
}

std::vector<CommandLine::Entry> CommandLine::Entries() const {
  std::vector<Entry> entries;
  for (const CLI::Option* option : impl_->app.get_options()) {
    entries.push_back({option->get_name(false, true), option->get_type_name(), option->get_description(),
                       option->get_group()});
  }
  return entries;
}

CLI::Option& CommandLineAccess::Option(const CommandLine& line, std::size_t index) {
  // The index counts options added through AddFlag and AddOption, not CLI11's full list, which
  // also holds the help and version flags, so it does not match a position in Entries(). An index
  // out of range throws std::out_of_range.
  return *line.impl_->options.at(index);
}

}  // namespace hg
