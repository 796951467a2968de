/*
 * Turns script text into checked commands, and gives the player what an expect needs at run time:
 * a lookup by dotted path and a comparison. Parse takes each line through a UTF-8 check, the
 * comment cut and a split into words, then one branch per verb checks the arguments and fills the
 * fields that verb uses. The first bad line ends the parse with an error naming file and line.
 * Playback relies on these checks and does not repeat them.
 */
#include "app/Script.h"

#include <cmath>
#include <sstream>

#include "app/AppLifecycle.h"
#include "platform/scene/ContentLibrary.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Utf8.h"

namespace hg {
namespace {

// Seconds to wait, frames to run or seconds of a drag: a billion is years of
// game time, and keeps the frame counts inside an int.
constexpr long long kMaxScriptAmount = 1000000000;

// Takes the whole word or nothing. stod stops at the first character that is not part of a number,
// so "12s" leaves `used` at 2 of 3 and fails. It throws when there is no number or it is out of
// range, which becomes false here; "inf" and "nan" do parse and are refused by isfinite. `out` may
// have been changed even when the result is false.
bool ParseNumber(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Where a comment starts: the first '#' outside a double-quoted string
// (expect's value may be "#1"); the line's end when there is none.
size_t CommentStart(const std::string& line) {
  // In `expect a == "#1" # note` the first '#' is inside quotes and the cut falls at the second. A
  // quote left open runs to the line's end, so no '#' after it starts a comment.
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (quoted && line[i] == '\\') {
      ++i;  // an escaped character, a quote among them
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == '#' && !quoted) {
      return i;
    }
  }
  return line.size();
}

}  // namespace

Result<Script> Script::Load(const std::string& file) {
  auto text = ReadTextFile(file);
  if (!text) return Fail(text.Error());
  return Parse(text.Value(), file);
}

Result<Script> Script::Parse(const std::string& text, const std::string& file) {
  Script script;
  script.file_ = file;
  std::istringstream lines(text);
  std::string raw;
  int lineNo = 0;
  while (std::getline(lines, raw)) {
    ++lineNo;
    // Runs on the raw line before the comment is cut, so a bad byte in a comment fails the script
    // too. The position is reported counting from 1.
    if (auto bad = Utf8::FirstInvalidByte(raw)) {
      return Fail(file + ":" + std::to_string(lineNo) + ": byte " + std::to_string(*bad + 1) +
                  " is not UTF-8 text: " + Utf8::Quoted(raw));
    }
    std::string line = raw.substr(0, CommentStart(raw));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // Blank and comment-only lines make no command, but they have been counted, so later messages
    // still name the right line.
    if (w.empty()) continue;
    auto bad = [&](const std::string& why) { return Fail(file + ":" + std::to_string(lineNo) + ": " + why + ": " + raw); };
    ScriptCommand c;
    c.line = lineNo;
    c.text = raw;
    const std::string& verb = w[0];
    if (verb == "wait" || verb == "frames" || verb == "timescale") {
      // The word count is tested first, so a missing w[1] is never read; the branches below that
      // take arguments keep the same order.
      if (w.size() != 2 || !ParseNumber(w[1], c.number) || c.number < 0) return bad(verb + " needs one number of 0 or more");
      c.kind = verb == "wait" ? ScriptCommand::Kind::Wait
               : verb == "frames" ? ScriptCommand::Kind::Frames
                                  : ScriptCommand::Kind::TimeScale;
      // "3" and "3.0" pass, "2.5" does not; the player casts the number to a frame count.
      if (c.kind == ScriptCommand::Kind::Frames && c.number != std::floor(c.number)) return bad("frames needs a whole number");
      // Past these a step of game time, or the run itself, would never end.
      if (c.kind == ScriptCommand::Kind::TimeScale && c.number > Scene::kMaxTimeScale) {
        return bad("timescale needs a number from 0 to " + std::to_string(static_cast<int>(Scene::kMaxTimeScale)));
      }
      if (c.number > kMaxScriptAmount) return bad(verb + " needs a number of at most " + std::to_string(kMaxScriptAmount));
    } else if (verb == "click") {
      if (w.size() != 2) return bad("click needs one object name");
      c.kind = ScriptCommand::Kind::Click;
      c.object = w[1];
    } else if (verb == "hold") {
      if (w.size() != 3 || !ParseNumber(w[2], c.number) || c.number < 0 || c.number > 3600) {
        return bad("hold needs an object name and SECONDS from 0 to 3600");
      }
      c.kind = ScriptCommand::Kind::Hold;
      c.object = w[1];
    } else if (verb == "tap") {
      if (w.size() != 2) return bad("tap needs one object name");
      c.kind = ScriptCommand::Kind::Tap;
      c.object = w[1];
    } else if (verb == "press" || verb == "move" || verb == "release") {
      if (w.size() != 3 || !ParseNumber(w[1], c.args[0]) || !ParseNumber(w[2], c.args[1])) {
        return bad(verb + " needs X Y in screen pixels");
      }
      c.kind = verb == "press" ? ScriptCommand::Kind::Press
               : verb == "move" ? ScriptCommand::Kind::Move
                                : ScriptCommand::Kind::Release;
    } else if (verb == "drag") {
      bool ok = w.size() == 6;
      // `ok` is part of the loop condition: with a wrong word count the loop is not entered, which
      // keeps w[i + 1] in range, and the first word that is no number stops it.
      for (size_t i = 0; ok && i < 4; ++i) ok = ParseNumber(w[i + 1], c.args[i]);
      if (!ok || !ParseNumber(w[5], c.number) || c.number < 0 || c.number > 3600) {
        return bad("drag needs X0 Y0 X1 Y1 SECONDS (SECONDS from 0 to 3600)");
      }
      c.kind = ScriptCommand::Kind::Drag;
    } else if (verb == "resize") {
      if (w.size() != 3 || !ParseNumber(w[1], c.args[0]) || !ParseNumber(w[2], c.args[1]) || c.args[0] < 64 ||
          c.args[1] < 64 || c.args[0] > 16384 || c.args[1] > 16384) {
        return bad("resize needs a WIDTH and a HEIGHT between 64 and 16384");
      }
      c.kind = ScriptCommand::Kind::Resize;
    } else if (verb == "app") {
      // The word is parsed here only to check it. The player parses it again and uses the result
      // untested, so this check must stay.
      if (w.size() != 2 || !AppLifecycle::Parse(w[1])) {
        return bad("app needs one of background, foreground, low-memory, terminating");
      }
      c.kind = ScriptCommand::Kind::App;
      c.object = w[1];
    } else if (verb == "back") {
      if (w.size() != 1) return bad("back takes nothing");
      c.kind = ScriptCommand::Kind::Back;
    } else if (verb == "quit" || verb == "abort") {
      if (w.size() != 1) return bad(verb + " takes nothing");
      c.kind = verb == "quit" ? ScriptCommand::Kind::Quit : ScriptCommand::Kind::Abort;
    } else if (verb == "expect") {
      // At least four words, not exactly four: a quoted value with a space in it, as in `expect a
      // == "b c"`, splits into more.
      if (w.size() < 4) return bad("expect needs FIELD OP VALUE");
      static const std::vector<std::string> ops{"==", "!=", "<", "<=", ">", ">="};
      c.kind = ScriptCommand::Kind::Expect;
      c.field = w[1];
      c.op = w[2];
      if (std::find(ops.begin(), ops.end(), c.op) == ops.end()) return bad("unknown comparison " + c.op);
      // The value is the rest of the line, so quoted strings may hold spaces.
      size_t at = line.find(c.op, line.find(c.field) + c.field.size()) + c.op.size();
      std::string valueText = line.substr(at);
      valueText.erase(0, valueText.find_first_not_of(" \t"));
      // The '\r' is trimmed as well, because getline leaves it on lines that end in CR LF.
      valueText.erase(valueText.find_last_not_of(" \t\r") + 1);
      // The last argument turns exceptions off: malformed text gives a discarded value, refused
      // below along with objects, arrays and null.
      c.value = JsonValue::parse(valueText, nullptr, false);
      if (c.value.is_discarded() || c.value.is_object() || c.value.is_array() || c.value.is_null()) {
        return bad("VALUE must be a number, true, false or a quoted string");
      }
    } else {
      return bad("unknown command " + verb);
    }
    script.commands_.push_back(std::move(c));
  }
  return script;
}

// Numbers are compared as doubles, so an integer 3 equals 3.0. An ordering operator on other kinds
// gives false rather than an error, so an expect using one on a string fails whatever the string
// is.
bool CompareJson(const JsonValue& a, const std::string& op, const JsonValue& e) {
  if (a.is_number() && e.is_number()) {
    double x = a.get<double>(), y = e.get<double>();
    if (op == "==") return x == y;
    if (op == "!=") return x != y;
    if (op == "<") return x < y;
    if (op == "<=") return x <= y;
    if (op == ">") return x > y;
    if (op == ">=") return x >= y;
    return false;
  }
  if (op == "==") return a == e;
  if (op == "!=") return a != e;
  return false;
}

// Goes down one object level for each part between dots, so "houses.Sawmill.level" takes three
// lookups. A missing key, or a value on the way that is not an object (an array included), gives
// null; an empty path gives `root` itself. The result points into `root` and is valid only while
// that lives unchanged.
const JsonValue* JsonAtPath(const JsonValue& root, const std::string& path) {
  const JsonValue* cur = &root;
  std::istringstream parts(path);
  for (std::string part; std::getline(parts, part, '.');) {
    if (!cur->is_object()) return nullptr;
    auto it = cur->find(part);
    if (it == cur->end()) return nullptr;
    cur = &*it;
  }
  return cur;
}

}  // namespace hg
