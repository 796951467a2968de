/*
 * Turns the command line into a HostOptions that tells the program which mode to run in and with
 * what settings. ParseCommandLine registers the options with a CommandLine, lets it parse, and
 * then applies the checks that need a value taken apart or several options compared. The first
 * problem found is printed and returned as mode Exit with status 2, so later checks can rely on
 * the earlier ones. The tables of keys, environment variables and exit statuses feed both the
 * footer of --help and the manual page, so an edit there changes both.
 */
#include "app/HostOptions.h"

#include <cstdio>
#include <iostream>
#include <tuple>
#include <sstream>

#include "app/VillageBot.h"
#include "platform/cli/CommandLine.h"
#include "platform/cli/CommandLineCheck.h"
#include "platform/cli/CommandLineOption.h"
#include "platform/cli/CommandLineParse.h"

#ifndef HG_VERSION
// Used when the build does not define the version; it shows in --version and in the title of the
// manual page.
#define HG_VERSION "0.0.0"
#endif

namespace hg {
namespace {

// Reports a usage error and marks the options as finished. It returns the same object so that a
// caller can report and leave in one statement.
HostOptions& Refuse(HostOptions& o, const std::string& message) {
  std::cerr << "hearthguard: " << message << "\nTry 'hearthguard --help' for the options.\n";
  o.mode = HostOptions::Mode::Exit;
  o.exitStatus = 2;
  return o;
}

/// "A-B" (or "A") into o.seeds; false after refusing it.
bool ParseSeedRange(const std::string& text, HostOptions& o) {
  unsigned long long first = 0, last = 0;
  int used = 0;
  // %n stores how many characters were read and does not count as a conversion, so comparing it
  // with the length rejects trailing text. "1-20" gives 2 conversions and 4 characters; "7" stops
  // after one and is tried again below as a single seed.
  bool ok = std::sscanf(text.c_str(), "%llu-%llu%n", &first, &last, &used) == 2 &&
            used == static_cast<int>(text.size());
  if (!ok) {
    ok = std::sscanf(text.c_str(), "%llu%n", &first, &used) == 1 && used == static_cast<int>(text.size());
    last = first;
  }
  constexpr unsigned long long kMaxRuns = 1000;
  // The character test turns away blanks and plus signs, which sscanf would accept. The order is
  // tested before the difference, since the unsigned subtraction would wrap if last were smaller.
  // The difference is one less than the number of seeds: 1-1000 gives 999 and passes, 1-1001 gives
  // 1000 and is refused.
  if (!ok || text.find_first_not_of("0123456789-") != std::string::npos || last < first || last - first >= kMaxRuns) {
    Refuse(o, "--seeds: expected A-B with A <= B and at most 1000 seeds, e.g. 1-20");
    return false;
  }
  o.seeds = std::make_pair(first, last);
  return true;
}

constexpr const char* kSummary = "Hearthguard: build a village by day, defend it by night.";

// What --help and the manual page say besides the options.
constexpr const char* kKeys[][2] = {
    {"tap or click", "build on a site, open a building's upgrade panel, press a button"},
    {"drag", "move the camera"},
    {"Esc or back", "the menu: pause, settings, help, credits, reset progress"},
    {"F11", "fullscreen on and off"},
    {"F3", "frame-time overlay"},
    {"F12", "screenshot into the data directory's screenshots/ folder"},
    {"Ctrl+ and Ctrl-", "larger and smaller interface"},
    {"Ctrl+Q", "quit (closing the window does too; both save)"},
};
// The help prints this text as it stands, without wrapping, so the line breaks have to keep it
// within 80 columns by hand.
constexpr const char* kFiles =
    "Progress is kept in DATA_DIR/prefs.sqlite, the analytics outbox in\n"
    "DATA_DIR/analytics.sqlite and the log in DATA_DIR/hearthguard.log (the run\n"
    "before in hearthguard.1.log); DATA_DIR is --data-dir, else\n"
    "$XDG_DATA_HOME/hearthguard, else ~/.local/share/hearthguard. The content is\n"
    "--assets DIR, else $HEARTHGUARD_ASSETS, else the installed share/hearthguard\n"
    "(share/games/hearthguard in the Debian package).";

constexpr const char* kEnvironment[][2] = {
    {"HEARTHGUARD_ASSETS", "the folder of the game's content"},
    {"HEARTHGUARD_ANALYTICS_URL", "the http(s) address anonymous play statistics are sent to, "
                                  "once the player agreed to share them (unset: nothing is sent)"},
    {"XDG_DATA_HOME", "where the data directory is made"},
    {"HEARTHGUARD_GL", "the OpenGL to draw with when --gl is not given: desktop or es"},
    {"LC_ALL, LC_MESSAGES, LANG", "the language of a window's texts when --lang is not given"},
};
constexpr const char* kExitStatuses[][2] = {
    {"0", "the run ended as asked"},
    {"1", "a script's check failed, or an output could not be written during the run"},
    {"2", "a usage error, bad content, an override or a script that does not read, "
          "or an output that cannot be written (checked before the run starts)"},
    {"3", "no window could be opened"},
};

// Rows of NAME and TEXT, TEXT in its column and wrapped within 80 columns.
template <size_t N>
std::string HelpRows(const char* const (&rows)[N][2], size_t column) {
  std::string text;
  for (const auto& [name, what] : rows) {
    std::string line = "  " + std::string(name);
    // The name needs at least one blank before its text; a longer name gets a line of its own and
    // the text starts on the next. With column 28, "  HEARTHGUARD_ANALYTICS_URL" is 27 characters
    // wide and still just fits.
    if (line.size() + 1 > column) {
      text += line + "\n";
      line.clear();
    }
    line.resize(column, ' ');
    bool first = true;
    std::istringstream words(what);
    for (std::string word; words >> word; first = false) {
      // The 1 is the blank before the word. A line of 70 characters takes a word of 9 and wraps
      // one of 10. The first word of a line is never wrapped, so an overlong word does not leave
      // an empty line above it.
      if (!first && line.size() + 1 + word.size() > 80) {
        text += line + "\n";
        line = std::string(column, ' ');
        // Leaves out the blank before the word appended below; the loop's own step sets it back to
        // false afterwards.
        first = true;
      }
      line += (first ? "" : " ") + word;
    }
    text += line + "\n";
  }
  return text;
}

// Each column number must exceed the longest name of its table by at least 3, two for the indent
// and one for the blank, or that name moves to a line of its own.
std::string HelpFooter() {
  return "\nKeys in the window:\n" + HelpRows(kKeys, 20) + "\n" + kFiles + "\n\nEnvironment:\n" +
         HelpRows(kEnvironment, 28) + "\nExit status:\n" + HelpRows(kExitStatuses, 5);
}

// roff needs its minus signs and backslashes escaped.
std::string Roff(const std::string& text) {
  // "--seed" becomes "\-\-seed". Only plain text may pass through here: markup such as \fI would
  // lose its meaning once its backslash is escaped. A leading dot or apostrophe is left as it is,
  // and roff reads such a line as a request, so the texts should not begin a line with one.
  std::string out;
  for (char c : text) {
    if (c == '-' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// Builds the options section from the registered entries, so a new option appears in the manual
// without any change here.
std::string ManPage(const CommandLine& line) {
  std::string page = ".TH HEARTHGUARD 6 \"\" \"hearthguard " + std::string(HG_VERSION) + "\" \"Games\"\n";
  page += ".SH NAME\nhearthguard \\- build a village by day, defend it by night\n";
  page += ".SH SYNOPSIS\n.B hearthguard\n[\\fIOPTIONS\\fR]\n";
  page += ".SH DESCRIPTION\n" + Roff(
      "By day your citizens cut trees and bring the wood home; you spend wood to raise "
      "buildings on their construction sites and money to upgrade them. By night enemies come "
      "out of the forest and your warriors and cannon towers hold them off. Progress is saved "
      "at dawn, at dusk, on wallet changes and at quit. Without --headless the game opens a window.") + "\n";
  page += ".SH OPTIONS\n";
  for (const CommandLine::Entry& option : line.Entries()) {
    // An empty group marks an option that stays out of the manual, as --man-page does.
    if (option.group.empty()) continue;
    std::string names = option.names;
    // Puts a blank after each comma, making "-v,--verbose" into "-v, --verbose". The search
    // resumes at + 2, just past the comma and the new blank.
    for (size_t at = names.find(','); at != std::string::npos; at = names.find(',', at + 2)) names.insert(at + 1, " ");
    page += ".TP\n.B " + Roff(names);
    if (!option.valueName.empty()) page += " \\fI" + Roff(option.valueName) + "\\fR";
    page += "\n" + Roff(option.description) + "\n";
  }
  page += ".SH KEYS\n";
  for (const auto& [key, what] : kKeys) page += ".TP\n.B " + Roff(key) + "\n" + Roff(what) + "\n";
  page += ".SH FILES\n" + Roff(kFiles) + "\n";
  page += ".SH ENVIRONMENT\n";
  for (const auto& [name, what] : kEnvironment) page += ".TP\n.B " + Roff(name) + "\n" + Roff(what) + "\n";
  page += ".SH EXIT STATUS\n";
  for (const auto& [status, what] : kExitStatuses) page += ".TP\n.B " + Roff(status) + "\n" + Roff(what) + "\n";
  return page;
}

}  // namespace

// The variables handed to the options are filled during Parse and read only after it, so each must
// be declared in this scope ahead of its option and stay alive until the end. Values that need
// more than a simple check go into local strings first and reach the result once they have been
// taken apart.
HostOptions ParseCommandLine(int argc, char** argv, const std::string& versionText) {
  HostOptions o;
  CommandLine line{kSummary};
  line.SetFooter(HelpFooter());
  const std::string version = std::string("hearthguard ") + HG_VERSION + (versionText.empty() ? "" : "\n" + versionText);
  line.SetVersionFlag("--version", version, "Print the version and the libraries' versions, then exit");
  bool manPage = false;
  line.AddFlag("--man-page", manPage, "Print the manual page (roff)").Group("");
  bool headless = false;
  bool printSave = false;
  line.AddFlag("--headless", headless, "Run without a window, as fast as the machine allows");
  line.AddFlag("--print-save", printSave, "Print the stored \"PlayerData\" text exactly as stored");
  bool listSaves = false;
  line.AddFlag("--list-saves", listSaves, "List the saves kept to go back to, newest first");
  // The handle is kept because the choice of mode below asks whether the option was given.
  CommandLineOption restore =
      line.AddOption("--restore-save", o.restoreSave, "Make kept save N (see --list-saves) the save again")
          .ValueName("N");
  // Giving this option selects headless mode below even without --headless.
  line.AddOption("--soak", o.soakDays, "Headless: play N days and report memory, growing counts, stuck units and non-finite values")
      .Check(CommandLineCheck::PositiveNumber())
      .ValueName("N");
  line.AddOption("--frame-dt", o.frameDt, "Fixed frame time in seconds (headless; in a window, with a script)")
      .Check(CommandLineCheck::Within(1e-4, 10, "the frame time"))
      .ValueName("SECONDS");
  line.AddOption("--seed", o.seed, "Random seed; the same seed gives the same run").ValueName("N");
  line.AddOption("--data-dir", o.dataDir, "Where progress and the log are kept (default $XDG_DATA_HOME/hearthguard)")
      .ValueName("DIR");
  line.AddOption("--assets", o.assetsDir, "Folder of design-time content (default: $HEARTHGUARD_ASSETS, else the installed one)")
      .Check(CommandLineCheck::ExistingDirectory())
      .ValueName("DIR");
  line.AddOption("--scene", o.scene, "Scene file (default: the village in the assets folder)").ValueName("FILE");
  line.AddOption("--seconds", o.seconds, "Stop after this many seconds of frame time")
      .Check(CommandLineCheck::NonNegativeNumber())
      .ValueName("SECONDS");
  line.AddOption("--days", o.days, "Stop after N dawns").Check(CommandLineCheck::PositiveNumber()).ValueName("N");
  line.AddOption("--script", o.script, "Script of player actions and checks")
      .Check(CommandLineCheck::ExistingFile())
      .ValueName("FILE");
  line.AddOption("--state-out", o.stateOut, "Write the final state as JSON to FILE ('-' for stdout)").ValueName("FILE");
  line.AddOption("--set", o.overrides, "Override an authored value (repeatable)").ValueName("NAME.FIELD=VALUE");
  std::string seeds;
  line.AddOption("--bot", o.bot, "Let a bot play: greedy, casual (20 s of every 5 min) or idle").ValueName("NAME");
  std::string botSkip;
  line.AddOption("--bot-skip", botSkip, "The bot leaves these house kinds alone (e.g. Smithy,TowersHouse)")
      .ValueName("KIND,...");
  std::string botFirst;
  line.AddOption("--bot-first", botFirst, "The bot upgrades these house kinds before the others, saving for them")
      .ValueName("KIND,...");
  line.AddOption("--report", o.reportDir, "Write the balance report (days.csv, report.html) into DIR").ValueName("DIR");
  line.AddOption("--seeds", seeds, "Headless batch: one run per seed A to B in parallel (needs --report)").ValueName("A-B");
  line.AddOption("--events-out", o.eventsOut, "Write the run's journal (analytics, haptics, village events) as JSON lines to FILE")
      .ValueName("FILE");
  line.AddOption("--audio-out", o.audioOut, "Write what the mixer plays to FILE, a WAV file (window or headless)").ValueName("FILE");
  line.AddFlag("-v,--verbose", o.verbose, "Print information lines of the debug log");
  line.AddFlag("--wait", o.waitForDataDir, "Wait for another game using the same data folder to end, instead of exiting");
  line.AddOption("--lang", o.language,
                 "The language of the game's texts: en, de, fr, es, pt-BR, pl, tr or ru (default: the system's "
                 "in a window, English headless)")
      .ValueName("CODE");
  std::string size;
  bool noVsync = false;
  line.AddOption("--screenshot", o.screenshot, "Window: write a PNG of the last frame to FILE when the run ends").ValueName("FILE");
  line.AddOption("--layout-out", o.layoutOut,
                 "Window: write where the last frame's interface and houses lie on screen, as JSON, to FILE")
      .ValueName("FILE");
  line.AddOption("--frame-stats", o.frameStats,
                 "Window: write every frame's time and its parts (update, physics, render, swap, wait) as CSV to FILE")
      .ValueName("FILE");
  line.AddOption("--size", size, "Window: size in screen coordinates (default: from the display)").ValueName("WIDTHxHEIGHT");
  std::string safeArea;
  line.AddOption("--safe-area", safeArea,
                 "Window: drawable pixels kept clear of the interface (a phone's notch)")
      .ValueName("TOP,RIGHT,BOTTOM,LEFT");
  line.AddOption("--gl", o.gl,
                 "Window: the OpenGL to draw with, desktop or es (default: $HEARTHGUARD_GL, else desktop; "
                 "the other is used when the one asked for cannot be had)")
      .ValueName("NAME");
  line.AddOption("--quality", o.quality,
                 "Window: the picture's detail: auto, low, medium or high (default: the setting, auto)")
      .ValueName("LEVEL");
  line.AddFlag("--no-vsync", noVsync, "Window: draw frames as fast as possible");
  line.AddFlag("--fullscreen", o.fullscreen, "Window: start fullscreen (F11 toggles)");
  // Kept apart from the result so that o.renderScale is set only when the option was given;
  // otherwise the window could not tell a requested full size from the default, which may lower
  // the scale.
  float renderScale = 1;
  CommandLineOption scaleOption =
      line.AddOption("--render-scale", renderScale,
                     "Window: draw the 3D scene at this fraction of each side, 0.5 to 1 (default: lowered "
                     "only while frames take longer than 1/60 s; full size with a script)");
  scaleOption.Check(CommandLineCheck::Within(0.5, 1, "the render scale")).ValueName("FRACTION");
  const CommandLineParse parse = line.Parse(argc, argv);
  // A request for help or the version also counts as not Ok. Its text goes to standard output with
  // status 0, while a real error goes to standard error with status 2.
  if (!parse.Ok()) {
    o.mode = HostOptions::Mode::Exit;
    if (parse.GetOutcome() == CommandLineParse::Outcome::Shown) {  // --help and --version
      std::cout << parse.Text();
      o.exitStatus = 0;
    } else {
      std::cerr << "hearthguard: " << parse.Text() << "\nTry 'hearthguard --help' for the options.\n";
      o.exitStatus = 2;
    }
    return o;
  }
  // Comes after Parse, when all options are registered and can be listed, and ahead of the checks
  // below, so a malformed --size does not keep the page from being printed.
  if (manPage) {
    std::cout << ManPage(line);
    o.mode = HostOptions::Mode::Exit;
    return o;
  }
  if (!size.empty()) {
    int w = 0, h = 0;
    char x = 0, extra = 0;
    // The fourth conversion is there to catch trailing text, so exactly 3 must succeed: "1280x720"
    // gives 3, "1280x720p" gives 4 and "1280x" gives 2. %c takes any character, hence the separate
    // test for the x. The numbers are looked at only once the count is right.
    if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 64 ||
        h < 64 || w > 16384 || h > 16384) {
      std::cerr << "hearthguard: --size: expected WIDTHxHEIGHT with each between 64 and 16384, e.g. 1280x720\n"
                   "Try 'hearthguard --help' for the options.\n";
      o.mode = HostOptions::Mode::Exit;
      o.exitStatus = 2;
      return o;
    }
    o.windowWidth = w;
    o.windowHeight = h;
  }
  if (!safeArea.empty()) {
    float t = 0, r = 0, b = 0, l = 0;
    char extra = 0;
    // Works like --size: four numbers must be read and the fifth conversion must find nothing.
    // "90,0,40,0" means 90 pixels at the top and 40 at the bottom.
    if (std::sscanf(safeArea.c_str(), "%f,%f,%f,%f%c", &t, &r, &b, &l, &extra) != 4 || t < 0 || r < 0 || b < 0 ||
        l < 0 || t > 16384 || r > 16384 || b > 16384 || l > 16384) {
      std::cerr << "hearthguard: --safe-area: expected TOP,RIGHT,BOTTOM,LEFT in pixels, each 0 to 16384, e.g. 90,0,40,0\n"
                   "Try 'hearthguard --help' for the options.\n";
      o.mode = HostOptions::Mode::Exit;
      o.exitStatus = 2;
      return o;
    }
    o.safeArea = {t, r, b, l};
  }
  // An empty text counts as not given and is left for later code to settle; the same holds for
  // --quality.
  if (!o.gl.empty() && o.gl != "desktop" && o.gl != "es") {
    return Refuse(o, "--gl: expected desktop or es, not \"" + o.gl + "\"");
  }
  if (!o.quality.empty() && o.quality != "auto" && o.quality != "low" && o.quality != "medium" &&
      o.quality != "high") {
    return Refuse(o, "--quality: expected auto, low, medium or high, not \"" + o.quality + "\"");
  }
  o.vsync = !noVsync;
  if (scaleOption.Given()) o.renderScale = renderScale;
  // ParseSeedRange has already printed its message and set the exit status, so o is returned as it
  // is.
  if (!seeds.empty() && !ParseSeedRange(seeds, o)) return o;
  // A run must end: an infinite or huge length (CLI11 reads 1e400 as
  // infinity) is refused rather than played for ever.
  if (o.seconds && !(*o.seconds <= static_cast<double>(HostOptions::kMaxRunSeconds))) {
    return Refuse(o, "--seconds: must be a number of seconds from 0 to " + std::to_string(HostOptions::kMaxRunSeconds) +
                         " (about " + std::to_string(HostOptions::kMaxRunSeconds / (365 * 86400)) + " years)");
  }
  // The order decides when several are given: --print-save together with --headless prints the
  // save and plays nothing. The window is what remains when none of the others apply.
  if (printSave) {
    o.mode = HostOptions::Mode::PrintSave;
  } else if (listSaves) {
    o.mode = HostOptions::Mode::ListSaves;
  } else if (restore.Given()) {
    o.mode = HostOptions::Mode::RestoreSave;
  } else if (headless || o.soakDays) {
    o.mode = HostOptions::Mode::Headless;
  } else {
    o.mode = HostOptions::Mode::Window;
  }
  // Creating the bot serves here only to test the name; the result is dropped and o.bot keeps the
  // text.
  if (!o.bot.empty() && !VillageBot::Create(o.bot)) {
    std::string names;
    for (const auto& n : VillageBot::Names()) names += (names.empty() ? "" : ", ") + n;
    return Refuse(o, "--bot: there is no bot called \"" + o.bot + "\"; there are " + names);
  }
  // Both lists follow the same rules, so one loop handles them, with pointers to the text read and
  // the list it fills.
  for (auto [flag, text, kinds] : {std::tuple{"--bot-skip", &botSkip, &o.botSkip},
                                    std::tuple{"--bot-first", &botFirst, &o.botFirst}}) {
    if (text->empty()) continue;
    if (o.bot.empty()) return Refuse(o, std::string(flag) + ": needs --bot");
    // The <= makes a trailing comma fail: for "Smithy," the second round starts at 7, the length
    // of the text, and finds an empty name. For "Smithy,TowersHouse" the names end at 6 and 18,
    // and the loop stops with at = 19.
    for (size_t at = 0; at <= text->size();) {
      const size_t comma = std::min(text->find(',', at), text->size());
      if (comma == at) {
        return Refuse(o, std::string(flag) + ": expected KIND,... with no empty names, e.g. Smithy,TowersHouse");
      }
      kinds->push_back(text->substr(at, comma - at));
      at = comma + 1;
    }
  }
  // Has to follow the choice of mode, since it reads that mode and then replaces it.
  if (o.seeds) {
    if (o.reportDir.empty()) return Refuse(o, "--seeds: a batch needs --report DIR to write its runs into");
    if (o.mode == HostOptions::Mode::PrintSave) return Refuse(o, "--seeds: cannot be used with --print-save");
    o.mode = HostOptions::Mode::Headless;  // a batch runs without windows
  }
  return o;
}

}  // namespace hg
