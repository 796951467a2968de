#include "app/WindowHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/LayoutDump.h"
#include "app/ScreenshotName.h"
#include "app/ScriptPlayer.h"
#include "app/VillageBot.h"
#include "menu/GameMenu.h"
#include "platform/cli/QuitSignals.h"
#include "platform/scene/AnalyticsClients.h"
#include "platform/scene/Haptics.h"
#include "platform/scene/Log.h"
#include "platform/scene/UiButton.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlHaptics.h"
#include "platform/store/DataDir.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {
constexpr double kEpsilon = 1e-9;
// A frame that took longer than this (a stall, a breakpoint, a dragged
// window) advances the game by this much only, so nothing jumps.
constexpr double kMaxRealFrame = 0.1;
// How long a hidden window sleeps for news before looking again.
constexpr int kHiddenWaitMs = 250;

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto i = static_cast<size_t>(std::clamp(p, 0.0, 1.0) * static_cast<double>(v.size() - 1));
  return v[i];
}
}  // namespace

Result<std::unique_ptr<WindowHost>> WindowHost::Open(GameSession& session, const Options& options) {
  std::unique_ptr<WindowHost> host(new WindowHost(session, options));
  host->openedAt_ = NowSeconds();

  auto window = GameWindow::Open(options.window);
  if (!window) return Fail(window.Error());
  host->window_ = std::move(window).Value();
  // The scene's first frame has not run yet, so the game prepares the real
  // device rather than the recorder of headless runs.
  session.HapticsHub().SetDevice(std::make_shared<SdlHaptics>());
  host->FollowSettings();
  return host;
}

WindowHost::~WindowHost() {
  if (settingsSubscription_) session_.Settings().Unsubscribe(settingsSubscription_);
}

void WindowHost::FollowSettings() {
  SettingsStore& settings = session_.Settings();
  settings.SetOffersFullscreen(true);
  auto apply = [this](const GameSettings& s) {
    window_->SetUiScale(s.UiScale);
    if (!options_.qualityFromCommandLine)
      window_->SetQualityLevel(ParseQualityLevel(s.Quality).value_or(QualityLevel::Auto));
    // --fullscreen asks for this run only; the setting does not undo it.
    if (s.Fullscreen || !options_.window.window.fullscreen) window_->SetFullscreen(s.Fullscreen);
    // --no-vsync asks for frames as fast as they come.
    pacer_.SetRate(options_.window.window.vsync ? s.FrameRate : 0);
    shownUiScale_ = window_->UiScale();
    shownFullscreen_ = window_->Fullscreen();
  };
  apply(settings.Current());
  settingsSubscription_ = settings.Subscribe(apply);
}

void WindowHost::KeepWindowSettings() {
  // Ctrl + / Ctrl - and F11 change the window itself; the settings follow,
  // so the next launch looks the same.
  if (window_->UiScale() == shownUiScale_ && window_->Fullscreen() == shownFullscreen_) return;
  GameSettings s = session_.Settings().Current();
  s.UiScale = window_->UiScale();
  s.Fullscreen = window_->Fullscreen();
  session_.Settings().Change(s);
}

bool WindowHost::LimitReached() const {
  if (limits_.seconds && hostTime_ + kEpsilon >= *limits_.seconds) return true;
  if (limits_.days && days_.DawnsSinceStart() >= *limits_.days) return true;
  return false;
}

std::vector<std::string> WindowHost::OverlayLines() const {
  std::vector<std::string> lines;
  if (!window_->OverlayShown()) return lines;
  std::vector<double> recent(frameMs_.end() - static_cast<std::ptrdiff_t>(std::min<size_t>(frameMs_.size(), 120)),
                             frameMs_.end());
  double median = Percentile(recent, 0.5), p99 = Percentile(recent, 0.99);
  char buf[160];
  std::snprintf(buf, sizeof buf, "%.0f FPS   frame %.1f ms (p99 %.1f ms)", median > 0 ? 1000.0 / median : 0.0, median,
                p99);
  lines.emplace_back(buf);
  const auto& st = window_->Renderer().LastStats();
  std::snprintf(buf, sizeof buf, "%d models (%d in view)   %d draws   %zu triangles   UI scale %.2f", st.objects,
                st.drawn, st.drawCalls, st.triangles, static_cast<double>(window_->UiScale()));
  lines.emplace_back(buf);
  std::snprintf(buf, sizeof buf, "scene drawn at %.0f %%   shadow map %d", static_cast<double>(st.scale) * 100,
                st.shadowMapSize);
  lines.emplace_back(buf);
  return lines;
}

void WindowHost::SaveF12Screenshot() {
  auto dir = DataDir::Resolve(options_.dataDir);
  if (!dir) {
    Log::Warning("Screenshot: " + dir.Error());
    return;
  }
  std::time_t t = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&t));
  auto claimed = ScreenshotName::Claim(dir.Value() / "screenshots", stamp);
  if (!claimed) {
    Log::Warning("Screenshot: " + claimed.Error());
    return;
  }
  const std::string path = claimed.Value().string();
  if (auto r = Screenshot::WritePng(path, window_->ReadBack()); !r) {
    Log::Warning("Screenshot: " + r.Error());
  } else {
    std::cout << "hearthguard: screenshot " << path << std::endl;
  }
}

bool WindowHost::Frame(float dt) {
  if (ended_) return false;
  // A person's frame runs on the clock, is paced and may idle; a script's
  // frames are all stepped and drawn, as fast as they come.
  const bool live = dt < 0;
  FrameStats::Frame times;
  const double begin = NowSeconds();
  times.atSeconds = begin - openedAt_;
  Scene& scene = session_.GetScene();
  // Hidden or minimised, the loop sleeps until the window system has news
  // (a restore, a quit).
  auto events = window_->PollEvents(scene, live && !lifecycle_.Shown() ? kHiddenWaitMs : 0);
  if (events.visible) {
    visible_ = *events.visible;
    lifecycle_.SetWindowVisible(visible_);
  }
  for (GameWindow::AppEvent e : events.app) {
    if (!OnAppEvent(e)) return false;
  }
  // Clicks run between frames, as a player's tap does.
  for (const Ref<UiButton>& b : events.clicks) {
    if (UiButton* button = b.Get()) button->Click();
  }
  if (events.back) {
    if (auto* menu = scene.FindFirst<GameMenu>()) menu->Back();
  }
  KeepWindowSettings();
  if (const int signal = QuitSignals::Received(); signal != 0 && !signalled_) {
    signalled_ = signal;
    if (failure_.empty()) failure_ = SignalEnding(signal);
    events.quit = true;
  }
  if (events.quit) {
    quitRequested_ = true;
    session_.Quit();
    ended_ = true;
    return false;
  }
  if (live && !lifecycle_.Shown()) {
    // Nothing is stepped or drawn while nobody can see it.
    times.waitMs = (NowSeconds() - begin) * 1000;
    times.frameMs = times.waitMs;
    times.drawn = false;
    if (frameStats_) frameStats_->Add(times);
    lastFrameAt_ = NowSeconds();  // the game does not jump when it comes back
    return true;
  }
  double now = NowSeconds();
  times.eventsMs = (now - begin) * 1000;
  float step = live ? static_cast<float>(std::clamp(now - lastFrameAt_, 0.0, kMaxRealFrame)) : dt;
  lastFrameAt_ = now;
  window_->PrepareFrame(scene);
  session_.Step(step);
  times.physicsMs = session_.GetScene().LastPhysicsSeconds() * 1000;
  if (sound_) sound_->Frame(step);
  hostTime_ += step;
  const double stepped = NowSeconds();
  times.updateMs = std::max(0.0, (stepped - now) * 1000 - times.physicsMs);
  const bool paused = session_.GetScene().Time().timeScale <= 0;
  const bool draw = !live || pacer_.Begin(stepped, paused, events.activity || events.screenshot);
  double drawn = stepped, shown = stepped;
  if (draw) {
    // A reset in the menu gives the session a new scene during its step.
    window_->Draw(session_.GetScene(), OverlayLines());
    if (events.screenshot) SaveF12Screenshot();
    drawn = NowSeconds();
    window_->Present();
    shown = NowSeconds();
  }
  times.drawn = draw;
  times.renderMs = (drawn - stepped) * 1000;
  times.swapMs = (shown - drawn) * 1000;
  frameMs_.push_back((shown - now) * 1000);
  if (draw) window_->FrameTook(frameMs_.back());
  if (frameMs_.size() == 1) firstFrameSeconds_ = NowSeconds() - openedAt_;
  if (LimitReached()) ended_ = true;
  if (live && !ended_) {
    // Held to the player's frame rate when the driver does not pace frames.
    const double next = pacer_.NextStart(begin, NowSeconds());
    const double waitFrom = NowSeconds();
    if (next > waitFrom) std::this_thread::sleep_for(std::chrono::duration<double>(next - waitFrom));
    times.waitMs = (NowSeconds() - waitFrom) * 1000;
  }
  times.frameMs = (NowSeconds() - begin) * 1000;
  if (frameStats_) frameStats_->Add(times);
  return !ended_;
}

bool WindowHost::OnAppEvent(GameWindow::AppEvent event) {
  using E = GameWindow::AppEvent;
  switch (event) {
    case E::WillEnterBackground:
      // The last moment a phone's system promises: the save happens now.
      lifecycle_.SetBackground(true);
      break;
    case E::DidEnterForeground:
      lifecycle_.SetBackground(false);
      lastFrameAt_ = NowSeconds();
      break;
    case E::DidEnterBackground:
    case E::WillEnterForeground:
      break;
    case E::LowMemory:
      lifecycle_.LowMemory(window_->ReleaseCaches());
      break;
    case E::Terminating:
      lifecycle_.Terminate();
      ended_ = true;
      return false;
  }
  return true;
}

bool WindowHost::AppChange(AppLifecycle::Change change) {
  using E = GameWindow::AppEvent;
  // Raised as the system raises them, and read by the next frame's events.
  switch (change) {
    case AppLifecycle::Change::Background:
      window_->RaiseAppEvent(E::WillEnterBackground);
      window_->RaiseAppEvent(E::DidEnterBackground);
      break;
    case AppLifecycle::Change::Foreground:
      window_->RaiseAppEvent(E::WillEnterForeground);
      window_->RaiseAppEvent(E::DidEnterForeground);
      break;
    case AppLifecycle::Change::LowMemory:
      window_->RaiseAppEvent(E::LowMemory);
      break;
    case AppLifecycle::Change::Terminating:
      window_->RaiseAppEvent(E::Terminating);
      break;
  }
  return ScriptFrame();
}

bool WindowHost::ScriptFrame() { return Frame(options_.scriptFrameDt); }

void WindowHost::PointerPress(Vec2 at) { window_->InjectPress(session_.GetScene(), at); }
void WindowHost::PointerMove(Vec2 at) { window_->InjectMove(session_.GetScene(), at); }

void WindowHost::PointerRelease(Vec2 at) {
  // A release over a drawn button is that button's click.
  if (UiButton* clicked = window_->InjectRelease(session_.GetScene(), at)) clicked->Click();
}

bool WindowHost::ClickButton(UiButton& button) {
  const UiRect* rect = window_->ButtonRect(button);
  if (!rect) {
    // Not drawn (off screen, or not shown yet): click it as the headless host does.
    Log::Info("click: " + button.Object().Name() + " is not on screen; clicking it directly");
    button.Click();
    return true;
  }
  // Press and release on the drawn button, through the interface.
  Vec2 at = window_->DrawToPointer(rect->min + rect->size * 0.5f);
  PointerPress(at);
  if (!ScriptFrame()) return false;
  PointerRelease(at);
  return ScriptFrame();
}

bool WindowHost::HoldButton(UiButton& button, double seconds) {
  const UiRect* rect = window_->ButtonRect(button);
  if (!rect) return ScriptDriver::HoldButton(button, seconds);
  Vec2 at = window_->DrawToPointer(rect->min + rect->size * 0.5f);
  PointerPress(at);
  const double until = hostTime_ + seconds;
  do {
    if (!ScriptFrame()) return false;
  } while (hostTime_ + kEpsilon < until);
  PointerRelease(at);
  return ScriptFrame();
}

void WindowHost::PrepareTap(ViewCamera& camera) { camera.SetViewport(window_->DrawableSize()); }

void WindowHost::Resize(Vec2 size) { window_->Resize(size); }

void WindowHost::EndRun(bool quit) {
  if (quit) session_.Quit();
  ended_ = true;
}

int WindowHost::Run(const Script* script, const HeadlessHost::Limits& limits, VillageBot* bot) {
  limits_ = limits;
  if (auto problem = HeadlessHost::LimitsProblem(session_.GetScene(), limits_)) {
    failure_ = *problem;
    return 2;
  }
  days_.MarkStart();
  lastFrameAt_ = NowSeconds();
  if (script || bot) {
    if (script) {
      ScriptPlayer player(*this);
      player.Play(*script);
      failure_ = player.Failure();
      aborted_ = player.Aborted();
    }
    if (bot && failure_.empty() && !aborted_) bot->Play(*this);
    if (failure_.empty() && !aborted_ && (limits_.seconds || limits_.days)) {
      while (Frame(options_.scriptFrameDt)) {
      }
    }
  } else {
    while (Frame(-1)) {
    }
  }
  if (!options_.screenshot.empty() || !options_.layoutOut.empty()) {
    // The back buffer is undefined after a swap: draw the final state once more.
    Scene& scene = session_.GetScene();
    window_->PrepareFrame(scene);
    window_->Draw(scene, OverlayLines());
    if (!options_.screenshot.empty()) {
      if (auto r = Screenshot::WritePng(options_.screenshot, window_->ReadBack()); !r && failure_.empty()) {
        failure_ = r.Error();
      }
    }
    if (!options_.layoutOut.empty()) {
      if (auto r = LayoutDump::Write(options_.layoutOut, scene, *window_); !r && failure_.empty()) failure_ = r.Error();
    }
    window_->Present();
  }
  if (!aborted_) session_.Quit();
  if (frameStats_) {
    if (auto r = frameStats_->Close(); !r && failure_.empty()) failure_ = r.Error();
  }
  if (signalled_) return 128 + signalled_;
  return failure_.empty() ? 0 : 1;
}

}  // namespace hg
