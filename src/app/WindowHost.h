#pragma once
// The window host: the game a person plays. It runs a game session in a
// window at the speed of the display, or plays a script in the window with
// a fixed frame time (as the headless host does, but through the real
// input path and the drawn interface), and can write a screenshot when the
// run ends. Quitting the window runs the application-quit callbacks.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppLifecycle.h"
#include "app/DayCounter.h"
#include "app/FramePacer.h"
#include "app/FrameStats.h"
#include "app/GameSession.h"
#include "app/GameSound.h"
#include "app/HeadlessHost.h"
#include "app/Script.h"
#include "app/ScriptDriver.h"
#include "platform/scene/Result.h"
#include "platform/render/GameWindow.h"

namespace hg {

class WindowHost final : public ScriptDriver {
 public:
  struct Options {
    GameWindow::Options window;
    /// Frame time while a script plays, seconds.
    float scriptFrameDt = 1.f / 60.f;
    /// PNG to write when the run ends (empty: none).
    std::string screenshot;
    /// Layout JSON to write when the run ends (empty: none; see LayoutDump).
    std::string layoutOut;
    /// Where F12 screenshots go (a "screenshots" folder is made in it).
    std::string dataDir;
    /// Set when the command line chose the quality for this run: the
    /// setting then does not change it.
    bool qualityFromCommandLine = false;
  };

  /// Opens the window for `session` and gives its scene the device's
  /// haptics; fails when no window can be opened.
  static Result<std::unique_ptr<WindowHost>> Open(GameSession& session, const Options& options);
  ~WindowHost();

  /// Plays until the player quits, or the script (may be null) ends and no
  /// limit remains, or a limit is reached. Returns the exit status: 0, 1
  /// after a failed expect or a screenshot that could not be written.
  /// A `bot` (may be null) plays after the script, at the script's frame time.
  int Run(const Script* script, const HeadlessHost::Limits& limits, VillageBot* bot = nullptr);
  const std::string& FailureMessage() const { return failure_; }
  /// Mixes `sound` (may be null) after every frame; it stops while the window is hidden.
  void SetSound(GameSound* sound) {
    sound_ = sound;
    lifecycle_.SetSound(sound);
  }
  /// Writes every frame's time and its parts to `stats` (null: none); closed when the run ends.
  void SetFrameStats(std::unique_ptr<FrameStats> stats) { frameStats_ = std::move(stats); }
  /// The sound set with SetSound (null: none), for the settings.
  GameSound* Sound() const { return sound_; }

  /// Seconds from `Open` to the first frame shown.
  double FirstFrameSeconds() const { return firstFrameSeconds_; }
  /// Duration of every frame so far (step and draw), milliseconds.
  const std::vector<double>& FrameMilliseconds() const { return frameMs_; }

  // The script's view of this host: the pointer goes through the window's
  // input path, so a press over the interface is the interface's, and
  // buttons are pressed where they are drawn.
  Scene& ScriptScene() override { return session_.GetScene(); }
  bool ScriptFrame() override;
  double ScriptTime() const override { return hostTime_; }
  float ScriptFrameDt() const override { return options_.scriptFrameDt; }
  void PointerPress(Vec2 at) override;
  void PointerMove(Vec2 at) override;
  void PointerRelease(Vec2 at) override;
  bool ClickButton(UiButton& button) override;
  bool HoldButton(UiButton& button, double seconds) override;
  void PrepareTap(ViewCamera& camera) override;
  void Resize(Vec2 size) override;
  bool AppChange(AppLifecycle::Change change) override;
  void EndRun(bool quit) override;

 private:
  /// Answers the system's news of the app's life; false once the run must end.
  bool OnAppEvent(GameWindow::AppEvent event);
  WindowHost(GameSession& session, Options options) : session_(session), options_(std::move(options)) {}
  /// One frame: events, a step of `dt` (real time when negative), drawing.
  /// False once the run must end.
  bool Frame(float dt);
  bool LimitReached() const;
  std::vector<std::string> OverlayLines() const;
  void SaveF12Screenshot();
  /// The window takes the player's settings now and whenever they change.
  void FollowSettings();
  /// Stores what the window's own keys changed (UI scale, fullscreen).
  void KeepWindowSettings();

  GameSession& session_;
  GameSound* sound_ = nullptr;
  Options options_;
  std::unique_ptr<GameWindow> window_;
  HeadlessHost::Limits limits_;
  double hostTime_ = 0;
  DayCounter days_{session_};
  AppLifecycle lifecycle_{session_};
  bool ended_ = false;
  bool aborted_ = false;
  bool quitRequested_ = false;
  int signalled_ = 0;  // the quit signal that ended the run, if one did
  bool visible_ = true;
  std::string failure_;
  double openedAt_ = 0;
  double lastFrameAt_ = 0;
  double firstFrameSeconds_ = 0;
  std::vector<double> frameMs_;
  FramePacer pacer_;
  std::unique_ptr<FrameStats> frameStats_;
  int settingsSubscription_ = 0;
  float shownUiScale_ = 1;
  bool shownFullscreen_ = false;
};

}  // namespace hg
