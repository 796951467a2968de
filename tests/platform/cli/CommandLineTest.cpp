// Reading a command line into bound variables: what is stored, what is
// refused and with which message, and what the help shows.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cli/CommandLine.h"

// The command line's header keeps the parsing library behind it.
#if defined(CLI11_VERSION)
#error "CommandLine.h reaches CLI11: its types belong in the library's .cpp files"
#endif

namespace hg {
namespace {

// Each case is a command line written as one string, which Program splits into arguments and
// parses into its own fields. Placed first swaps the words FILE and DIR for real paths, since the
// existence checks look at the disk. A parse ends as Parsed, Refused or Shown: accepted lines are
// compared through Values, which writes the whole state as one string, and the others through the
// text they return. A parse leaves its values and given marks behind in the Program, so each line
// gets a new one.
const std::string kDir = HG_TEST_ASSETS_DIR;
const std::string kFile = kDir + "/scenes/village.json";

// "FILE" and "DIR" in a case stand for a file and a folder that exist.
std::string Placed(std::string text) {
  for (const auto& [word, path] : {std::pair{std::string("FILE"), kFile}, std::pair{std::string("DIR"), kDir}}) {
    // The search resumes after the inserted path, so a path that itself contains the word is not
    // replaced again and the loop ends.
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + path.size())) {
      text.replace(at, word.size(), path);
    }
  }
  return text;
}

// One option of each kind the line binds, with each check.
struct Program {
  // These starting values are what an option left off the line must keep; the empty line in the
  // accepted cases checks them.
  bool flag = false, secret = false;
  std::string text;
  int count = 0;
  unsigned long long seed = 1;
  float step = 0.5f;
  // Optional, so that an option left out can be told from one given as 0.
  std::optional<int> days;
  std::optional<double> seconds;
  std::vector<std::string> sets;
  std::string file, dir;

  // Bound to the fields above by reference: Parse writes into them, so they have to stay in place
  // for as long as the line is used.
  CommandLine line{"A small program."};
  std::vector<std::pair<std::string, CommandLineOption>> options;

  // The order of these calls is the order the help and Entries list the options in. Help itself is
  // not added here, yet it comes first in both.
  Program() {
    line.SetFooter("\nThe end of the help.\n");
    line.SetVersionFlag("--version", "small 1.2\nparts 3.4", "Print the version");
    Keep("flag", line.AddFlag("-f,--flag", flag, "A flag"));
    // An empty group hides the option from the help only: it is still parsed, and Entries still
    // lists it, with an empty group.
    Keep("secret", line.AddFlag("--secret", secret, "Not in the help").Group(""));
    Keep("text", line.AddOption("--text", text, "Some text that goes on for long enough to need more than the one line "
                                                 "the help has beside the option's names, so it wraps"));
    Keep("count", line.AddOption("--count", count, "A count"));
    Keep("seed", line.AddOption("--seed", seed, "A seed"));
    // Both ends of the range are allowed: 0.0001 and 10 pass, 0.00009 and 10.5 do not. The value
    // name also appears in the message for a missing value, as "1 required SECONDS missing".
    Keep("step", line.AddOption("--step", step, "A step").Check(CommandLineCheck::Within(1e-4, 10, "the step")).ValueName("SECONDS"));
    Keep("days", line.AddOption("--days", days, "Days").Check(CommandLineCheck::PositiveNumber()));
    Keep("seconds", line.AddOption("--seconds", seconds, "Seconds").Check(CommandLineCheck::NonNegativeNumber()));
    Keep("set", line.AddOption("--set", sets, "Values (repeatable)").Group("More"));
    Keep("file", line.AddOption("--file", file, "A file").Check(CommandLineCheck::ExistingFile()).ValueName("FILE"));
    Keep("dir", line.AddOption("--dir", dir, "A folder").Check(CommandLineCheck::ExistingDirectory()).ValueName("DIR"));
  }
  // The handle is copied before any parse and asked afterwards whether its option was given, so a
  // copy must keep seeing the option's current state.
  void Keep(const std::string& name, CommandLineOption option) { options.emplace_back(name, option); }

  // The first word is the program's name, which the usage line shows. Arguments are split at white
  // space, so a case cannot hold a value with a space in it.
  CommandLineParse Parse(const std::string& args) {
    std::vector<std::string> words{"small"};
    std::istringstream in(Placed(args));
    for (std::string w; in >> w;) words.push_back(w);
    // The pointers are taken only once all words are in: a growing vector moves its strings, which
    // would leave earlier pointers dangling.
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    return line.Parse(static_cast<int>(argv.size()), argv.data());
  }

  // Every bound value, and the options given marked with '*'.
  std::string Values() const {
    std::ostringstream out;
    // The two optionals go through to_string, which writes a double with six decimals, so 1.5
    // reads 1.500000; step goes through the stream and stays 0.0001.
    out << "flag=" << flag << " secret=" << secret << " text=" << text << " count=" << count << " seed=" << seed
        << " step=" << step << " days=" << (days ? std::to_string(*days) : "-")
        << " seconds=" << (seconds ? std::to_string(*seconds) : "-") << " set=";
    for (const auto& s : sets) out << "[" << s << "]";
    // Paths are turned back into their words, so the expected strings do not depend on where the
    // assets lie.
    out << " file=" << (file == kFile ? "FILE" : file) << " dir=" << (dir == kDir ? "DIR" : dir) << " given=";
    for (const auto& [name, option] : options) {
      if (option.Given()) out << name << ",";
    }
    return out.str();
  }
};

TEST(CommandLineReading, AcceptedLinesStoreEveryValueAndTellWhichOptionsWereGiven) {
  struct Case {
    const char* args;
    const char* values;
  };
  // Given means named on the line, not changed: --count 0 and --flag=false are both marked
  // although the values stay as they were. The seed is the largest 64-bit number, 2^64 - 1. One
  // --set takes several values and a second adds to them, and a flag may be repeated, also as -ff.
  const Case cases[] = {
      {"", "flag=0 secret=0 text= count=0 seed=1 step=0.5 days=- seconds=- set= file= dir= given="},
      {"-f --text hi --count 0 --seed 18446744073709551615 --step 10 --days 2 --seconds 0 --set a=1 b=2 --set c=3 "
       "--file FILE --dir DIR",
       "flag=1 secret=0 text=hi count=0 seed=18446744073709551615 step=10 days=2 seconds=0.000000 set=[a=1][b=2][c=3] "
       "file=FILE dir=DIR given=flag,text,count,seed,step,days,seconds,set,file,dir,"},
      {"--flag=false --count=-7 --step=0.0001 --seconds 1.5",
       "flag=0 secret=0 text= count=-7 seed=1 step=0.0001 days=- seconds=1.500000 set= file= dir= "
       "given=flag,count,step,seconds,"},
      {"--secret -ff --secret --days 1",
       "flag=1 secret=1 text= count=0 seed=1 step=0.5 days=1 seconds=- set= file= dir= given=flag,secret,days,"},
  };
  for (const Case& c : cases) {
    Program p;
    const CommandLineParse parse = p.Parse(c.args);
    EXPECT_EQ(parse.GetOutcome(), CommandLineParse::Outcome::Parsed) << c.args << ": " << parse.Text();
    EXPECT_EQ(parse.Text(), "") << c.args;
    EXPECT_EQ(p.Values(), c.values) << c.args;
  }
}

TEST(CommandLineReading, RefusedLinesSayWhyInOneLine) {
  struct Case {
    const char* args;
    const char* message;  // a message ending in "..." is matched up to there
  };
  // The seed takes plain digits only, so -1 is refused instead of wrapping round to a huge number,
  // and so is 2^64, one past the largest. Not-a-number fails the range checks too. Messages quote
  // the value as it was typed, 0.00009 for one. Unlike --set, --count refuses a second value.
  const Case cases[] = {
      {"--nope", "The following argument was not expected: --nope"},
      {"stray", "The following argument was not expected: stray"},
      {"--count", "--count: 1 required INT missing"},
      {"--step", "--step: 1 required SECONDS missing"},
      {"--count x", "Could not convert: --count = x"},
      {"--seed 1.5", "--seed: must be a whole number from 0 to 18446744073709551615, got 1.5"},
      {"--seed -1", "--seed: must be a whole number from 0 to 18446744073709551615, got -1"},
      {"--seed 0x10", "--seed: must be a whole number from 0 to 18446744073709551615, got 0x10"},
      {"--seed 18446744073709551616", "--seed: must be a whole number from 0 to 18446744073709551615, got 18446744073709551616"},
      {"--count 1 --count 2", "--count: At Most 1 required but received 2"},
      {"--step 0.00009", "--step: the step must be a number from 0.0001 to 10, got 0.00009"},
      {"--step 10.5", "--step: the step must be a number from 0.0001 to 10, got 10.5"},
      {"--step nan", "--step: the step must be a number from 0.0001 to 10, got nan"},
      {"--step inf", "--step: the step must be a number from 0.0001 to 10, got inf"},
      {"--step two", "--step: the step must be a number from 0.0001 to 10, got two"},
      {"--days 0", "--days: must be a number above 0, got 0"},
      {"--days abc", "--days: must be a number above 0, got abc"},
      {"--days nan", "--days: must be a number above 0, got nan"},
      {"--seconds -1", "--seconds: must be a number of 0 or more, got -1"},
      {"--seconds x", "--seconds: must be a number of 0 or more, got x"},
      {"--file /no/such/file", "--file: File does not exist: /no/such/file"},
      {"--file DIR", "--file: File is actually a directory: DIR"},
      {"--dir /no/such/dir", "--dir: Directory does not exist: /no/such/dir"},
      {"--dir FILE", "--dir: Directory is actually a file: FILE"},
  };
  for (const Case& c : cases) {
    Program p;
    const CommandLineParse parse = p.Parse(c.args);
    EXPECT_EQ(parse.GetOutcome(), CommandLineParse::Outcome::Refused) << c.args;
    EXPECT_FALSE(parse.Ok()) << c.args;
    // The messages hold FILE and DIR as well, and must show the same real paths the arguments got.
    std::string expected = Placed(c.message);
    std::string got = parse.Text();
    if (expected.ends_with("...")) {
      expected.resize(expected.size() - 3);
      got = got.substr(0, expected.size());
    }
    EXPECT_EQ(got, expected) << c.args << " said " << parse.Text();
    EXPECT_EQ(parse.Text().find('\n'), std::string::npos) << c.args;
  }
}

TEST(CommandLineReading, HelpAndVersionAreShownWithTheOptionsTheirValuesAndGroups) {
  Program version;
  // Asking for the version wins over the ordinary option before it: the outcome is Shown, not
  // Parsed.
  const CommandLineParse shown = version.Parse("--count 3 --version");
  ASSERT_EQ(shown.GetOutcome(), CommandLineParse::Outcome::Shown);
  EXPECT_EQ(shown.Text(), "small 1.2\nparts 3.4\n");

  // The last line would be refused for --nope alone; a request for help anywhere on it takes
  // precedence.
  for (const char* ask : {"--help", "-h", "--nope --help"}) {
    Program p;
    const CommandLineParse help = p.Parse(ask);
    ASSERT_EQ(help.GetOutcome(), CommandLineParse::Outcome::Shown) << ask << ": " << help.Text();
    const std::string& text = help.Text();
    EXPECT_EQ(text.rfind("A small program.\nUsage: small [OPTIONS]\n", 0), 0u) << text;
    size_t at = 0;
    // Descriptions start at column 24 and wrap at 80: the first line of --text ends exactly there,
    // so "the" moves down to the next.
    for (const char* part : {"Options:", "-h, --help", "--version", "-f, --flag",
                             "\n  --text TEXT           Some text that goes on for long enough to need more than\n"
                             "                        the one line the help has beside the option's names, so\n"
                             "                        it wraps\n",
                             "--count INT", "--seed UINT", "\n  --step SECONDS        A step\n", "--days INT", "--seconds FLOAT",
                             "--file FILE", "--dir DIR", "More:", "--set TEXT ...", "Values (repeatable)"}) {
      // Each search starts where the last part was found, so the parts must appear in this order,
      // not merely somewhere in the text.
      const size_t found = text.find(part, at);
      ASSERT_NE(found, std::string::npos) << part << " in order in\n" << text;
      at = found;
    }
    EXPECT_TRUE(text.ends_with("\nThe end of the help.\n\n")) << text;
    EXPECT_EQ(text.find("--secret"), std::string::npos) << "a hidden option stays out of the help";
  }
}

TEST(CommandLineReading, EntriesListEveryOptionAsTheHelpNamesIt) {
  Program p;
  const std::vector<CommandLine::Entry> entries = p.line.Entries();
  // Eleven options kept by Program, plus help and version.
  ASSERT_EQ(entries.size(), 13u);
  // Joins an entry's four fields with bars, so a flag, which takes no value, shows two bars in a
  // row.
  const auto at = [&](size_t i) {
    const CommandLine::Entry& e = entries[i];
    return e.names + "|" + e.valueName + "|" + e.description + "|" + e.group;
  };
  EXPECT_EQ(at(0), "-h,--help||Print this help message and exit|Options");
  EXPECT_EQ(at(1), "--version||Print the version|Options");
  EXPECT_EQ(at(2), "-f,--flag||A flag|Options");
  // Index 3 is --secret, the option added with an empty group.
  EXPECT_EQ(entries[3].group, "") << "hidden";
  EXPECT_EQ(at(7), "--step|SECONDS|A step|Options");
  // The value name follows the type inside the optional: INT here, without any ValueName call.
  EXPECT_EQ(at(8), "--days|INT|Days|Options");
  // The entry has the bare TEXT; the dots after it for a repeatable option appear only in the
  // help.
  EXPECT_EQ(at(10), "--set|TEXT|Values (repeatable)|More");
  EXPECT_EQ(at(12), "--dir|DIR|A folder|Options");
}

}  // namespace
}  // namespace hg
