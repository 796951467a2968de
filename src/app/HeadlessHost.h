#pragma once
// The headless host: steps a game session with a fixed frame time as fast as
// the machine allows, plays a script and stops after a time or a number of
// dawns. The same seed, script and scene give byte-identical state dumps.
#include <functional>
#include <optional>
#include <string>

#include "app/AppLifecycle.h"
#include "app/DayCounter.h"
#include "app/GameSession.h"
#include "app/GameSound.h"
#include "app/Script.h"
#include "app/ScriptDriver.h"

namespace hg {

class VillageBot;

/// The message of a run ended by quit signal `signal` (exit status 128 + it).
std::string SignalEnding(int signal);

class HeadlessHost final : public ScriptDriver {
 public:
  HeadlessHost(GameSession& session, float frameDt) : session_(session), frameDt_(frameDt) {}

  struct Limits {
    std::optional<double> seconds;  // of frame time
    std::optional<int> days;        // dawns
  };
  /// Plays `script` (may be null), then lets `bot` (may be null) play, then
  /// runs until a limit (none: stop at the script's end; no script either:
  /// one full day and night). Ends with the quit callbacks unless the script
  /// aborted. Returns the exit status: 0, 1 after a failed expect, 2 when
  /// days are to be counted in a scene without a Game, or 128 + the signal
  /// when a quit signal ended it early (the message is in FailureMessage()).
  int Run(const Script* script, const Limits& limits, VillageBot* bot = nullptr);
  /// Why `limits` cannot be met in `scene` (days, but no Game to count
  /// them), or nothing.
  static std::optional<std::string> LimitsProblem(const Scene& scene, const Limits& limits);
  const std::string& FailureMessage() const { return failure_; }
  /// Mixes `sound` (may be null) after every frame, at the frame clock.
  void SetSound(GameSound* sound) {
    sound_ = sound;
    lifecycle_.SetSound(sound);
  }
  /// Calls `watch` after every frame (a watcher such as the soak's).
  void SetAfterFrame(std::function<void()> watch) { afterFrame_ = std::move(watch); }

  // The script's view of this host: pointer events go straight to the
  // platform's pointer, buttons are clicked directly.
  Scene& ScriptScene() override { return session_.GetScene(); }
  bool ScriptFrame() override;
  double ScriptTime() const override { return hostTime_; }
  float ScriptFrameDt() const override { return frameDt_; }
  void PointerPress(Vec2 at) override;
  void PointerMove(Vec2 at) override;
  void PointerRelease(Vec2 at) override;
  bool ClickButton(UiButton& button) override;
  bool AppChange(AppLifecycle::Change change) override;
  void EndRun(bool quit) override;

 private:
  GameSession& session_;
  GameSound* sound_ = nullptr;
  std::function<void()> afterFrame_;
  float frameDt_;
  Limits limits_;
  double hostTime_ = 0;
  DayCounter days_{session_};
  AppLifecycle lifecycle_{session_};
  bool ended_ = false;
  std::string failure_;
  int failureStatus_ = 1;
};

}  // namespace hg
