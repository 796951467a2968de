#pragma once
// The headless host: steps a game session with a fixed frame time as fast as
// the machine allows, plays a script and stops after a time or a number of
// dawns. The same seed, script and scene give byte-identical state dumps.
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "app/Script.h"

namespace hg {

class HeadlessHost {
 public:
  HeadlessHost(GameSession& session, float frameDt) : session_(session), frameDt_(frameDt) {}

  struct Limits {
    std::optional<double> seconds;  // of frame time
    std::optional<int> days;        // dawns
  };
  /// Plays `script` (may be null) then runs until a limit (none: stop at the
  /// script's end; no script either: one full day and night). Ends with the
  /// quit callbacks unless the script aborted. Returns the exit status: 0, or
  /// 1 after a failed expect (the message is in Failure()).
  int Run(const Script* script, const Limits& limits);
  const std::string& FailureMessage() const { return failure_; }
  /// Frame time stepped so far, in seconds.
  double HostTime() const { return hostTime_; }

 private:
  bool StepFrame();  // false once a limit is reached
  bool Execute(const ScriptCommand& c, const Script& script);

  GameSession& session_;
  float frameDt_;
  Limits limits_;
  double hostTime_ = 0;
  int startDay_ = 0;
  bool ended_ = false;
  bool aborted_ = false;
  std::string failure_;
};

}  // namespace hg
