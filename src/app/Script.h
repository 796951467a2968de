#pragma once
// The headless script: one command a line, '#' starts a comment.
//   wait SECONDS          run frames for SECONDS of frame time
//   frames N              run N frames
//   click OBJECT          click the UiButton on OBJECT as a player would
//   hold OBJECT SECONDS   press the UiButton on OBJECT, keep it down for
//                         SECONDS of frames, then let go
//   timescale V           set the game-time scale
//   quit                  application quit now (the quit save), ends the run
//   abort                 end the run at once without the quit callbacks
//   expect FIELD OP VALUE check a value of the state dump (OP: == != < <= > >=)
//   tap OBJECT            press at the object's screen point for one frame,
//                         release it the next, through the camera like a finger
//   press X Y, move X Y, release X Y
//                         pointer events in screen pixels (y up), seen by the
//                         next frame; they do not run frames themselves
//   drag X0 Y0 X1 Y1 S    press at (X0, Y0), move to (X1, Y1) over S seconds
//                         of frames, release there
//   app CHANGE            the system sends the app to the background, brings
//                         it to the foreground, warns of low memory or ends
//                         it (background, foreground, low-memory, terminating)
//   resize W H            the window becomes W x H (a phone turned), seen by
//                         the next frame; headless, the camera's viewport does
// OBJECT is a name, or A/B for an object named B anywhere below one named A.
#include <string>
#include <vector>

#include "platform/scene/JsonValue.h"
#include "platform/scene/Result.h"

namespace hg {

struct ScriptCommand {
  enum class Kind { Wait, Frames, Click, TimeScale, Quit, Abort, Expect, Tap, Press, Move, Release, Drag, Resize, Back, Hold, App };
  Kind kind;
  int line = 0;
  double number = 0;
  double args[4] = {0, 0, 0, 0};  // pointer positions
  std::string object;  // click, tap, hold; app: the change's word
  std::string field;   // expect
  std::string op;      // expect
  JsonValue value;     // expect
  std::string text;    // the line as written, for messages
};

class Script {
 public:
  /// Parses a script; fails naming the file, the line and the problem.
  static Result<Script> Parse(const std::string& text, const std::string& file);
  static Result<Script> Load(const std::string& file);
  const std::vector<ScriptCommand>& Commands() const { return commands_; }
  const std::string& File() const { return file_; }

 private:
  std::vector<ScriptCommand> commands_;
  std::string file_;
};

/// Compares `actual` against `expected` with `op`; numbers compare as numbers,
/// other values only with == and !=.
bool CompareJson(const JsonValue& actual, const std::string& op, const JsonValue& expected);
/// The value at dotted `path` in `root` ("houses.Sawmill.level"), or null.
const JsonValue* JsonAtPath(const JsonValue& root, const std::string& path);

}  // namespace hg
