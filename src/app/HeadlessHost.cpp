/*
 * Runs a game session without a window, advancing it one fixed time step per frame and turning the
 * way the run ended into an exit status. Run drives a script first, then a bot, then plain frames,
 * and they share ScriptFrame as the one place where time passes and limits are checked. Once
 * ended_ is set, ScriptFrame refuses further frames, which is how the script, the bot and the
 * final loop learn to stop.
 */
#include "app/HeadlessHost.h"

#include "app/ScriptPlayer.h"
#include "app/VillageBot.h"
#include "core/Game.h"
#include "platform/cli/QuitSignals.h"
#include "platform/scene/UiButton.h"
#include "platform/view/Pointer.h"

namespace hg {
namespace {
constexpr double kEpsilon = 1e-9;
}

// Signal 15, for example, reads as "signal 15 (TERM)" and goes with exit status 143.
std::string SignalEnding(int signal) {
  return "stopped by signal " + std::to_string(signal) + " (" + sigabbrev_np(signal) +
         "); the game quit as asked, its progress saved";
}

std::optional<std::string> HeadlessHost::LimitsProblem(const Scene& scene, const Limits& limits) {
  if (!limits.days || scene.FindFirst<Game>()) return std::nullopt;
  return "the scene has no Game, so no days can be counted: give --seconds or a script (without either, a run lasts until the first dawn)";
}

bool HeadlessHost::ScriptFrame() {
  // The limits are checked after the step, the sound and the watcher, so the frame that reaches a
  // limit is still complete.
  if (ended_) return false;
  session_.Step(frameDt_);
  if (sound_) sound_->Frame(frameDt_);
  hostTime_ += frameDt_;
  if (afterFrame_) afterFrame_();
  if (const int signal = QuitSignals::Received(); signal != 0 && failure_.empty()) {
    failure_ = SignalEnding(signal);
    failureStatus_ = 128 + signal;
    ended_ = true;
  }
  if (limits_.seconds && hostTime_ + kEpsilon >= *limits_.seconds) ended_ = true;
  if (limits_.days && days_.DawnsSinceStart() >= *limits_.days) ended_ = true;
  // Tested only while the run is still going, so a Game that vanishes in the frame that reaches a
  // limit is no failure.
  if (!ended_ && limits_.days && !days_.HasCycle()) {
    // The Game went away during the run: the dawn the run waits for never comes.
    failure_ = "the scene's Game is gone, so the days of --days can no longer be counted";
    failureStatus_ = 2;
    ended_ = true;
  }
  return !ended_;
}

void HeadlessHost::PointerPress(Vec2 at) { Pointer::Of(session_.GetScene()).Press(at); }
void HeadlessHost::PointerMove(Vec2 at) { Pointer::Of(session_.GetScene()).Move(at); }
void HeadlessHost::PointerRelease(Vec2 at) { Pointer::Of(session_.GetScene()).Release(at); }

bool HeadlessHost::ClickButton(UiButton& button) {
  button.Click();
  return true;
}

bool HeadlessHost::AppChange(AppLifecycle::Change change) {
  // Without a window the changes take effect at once, as the window's
  // handling of the system's events makes them.
  switch (change) {
    case AppLifecycle::Change::Background:
      lifecycle_.SetBackground(true);
      break;
    case AppLifecycle::Change::Foreground:
      lifecycle_.SetBackground(false);
      break;
    case AppLifecycle::Change::LowMemory:
      lifecycle_.LowMemory(0);
      break;
    case AppLifecycle::Change::Terminating:
      lifecycle_.Terminate();
      ended_ = true;
      return false;
  }
  return true;
}

void HeadlessHost::EndRun(bool quit) {
  if (quit) session_.Quit();
  ended_ = true;
}

int HeadlessHost::Run(const Script* script, const Limits& limits, VillageBot* bot) {
  limits_ = limits;
  days_.MarkStart();
  // The default applies before the limits are checked, so a bare run in a scene without a Game is
  // refused too, before its first frame.
  if (!script && !limits_.seconds && !limits_.days) limits_.days = 1;
  if (auto problem = LimitsProblem(session_.GetScene(), limits_)) {
    failure_ = *problem;
    return 2;
  }
  bool aborted = false;
  if (script) {
    ScriptPlayer player(*this);
    player.Play(*script);
    failure_ = player.Failure();
    aborted = player.Aborted();
  }
  if (bot && failure_.empty() && !aborted) bot->Play(*this);
  // If the script or bot already used up a limit, the first ScriptFrame returns false without
  // stepping.
  if (failure_.empty() && !aborted && (limits_.seconds || limits_.days)) {
    while (ScriptFrame()) {
    }
  }
  if (!aborted) session_.Quit();  // once per session; a script's quit already ran it
  return failure_.empty() ? 0 : failureStatus_;
}

}  // namespace hg
