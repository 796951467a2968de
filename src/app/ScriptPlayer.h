#pragma once
// Plays a script's commands against a host (headless or window).
#include <string>

#include "app/Script.h"
#include "app/ScriptDriver.h"

namespace hg {

class ScriptPlayer {
 public:
  explicit ScriptPlayer(ScriptDriver& driver) : driver_(driver) {}

  /// Plays every command in order; stops early at `quit`, `abort`, a failed
  /// `expect` or the end of the run.
  void Play(const Script& script);
  /// The failed expectation ("file:line: expect ... failed: it is ..."), or empty.
  const std::string& Failure() const { return failure_; }
  /// True once `quit` or `abort` ended the run.
  bool Ended() const { return ended_; }
  bool Aborted() const { return aborted_; }

 private:
  bool Execute(const ScriptCommand& c, const Script& script);

  ScriptDriver& driver_;
  std::string failure_;
  bool ended_ = false;
  bool aborted_ = false;
};

}  // namespace hg
