#include "app/WindowHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/StateDump.h"
#include "platform/core/AnalyticsClients.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/core/UiButton.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SdlHaptics.h"
#include "platform/render/VisibilityRelay.h"
#include "platform/store/DataDir.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {
constexpr double kEpsilon = 1e-9;
// A frame that took longer than this (a stall, a breakpoint, a dragged
// window) advances the game by this much only, so nothing jumps.
constexpr double kMaxRealFrame = 0.1;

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
  Scene& scene = session.GetScene();
  // The scene's first frame has not run yet, so the game prepares the real
  // device rather than the recorder of headless runs.
  scene.SetService<Haptics>(std::make_shared<SdlHaptics>());
  if (!scene.GetService<SocialClient>()) {
    host->visibility_ = std::make_shared<VisibilityRelay>(nullptr);
    scene.SetService<SocialClient>(host->visibility_);
  } else {
    Log::Info("Window: the scene brings its own social client; minimising does not reach the game");
  }
  return host;
}

WindowHost::~WindowHost() = default;

bool WindowHost::LimitReached() const {
  if (limits_.seconds && hostTime_ + kEpsilon >= *limits_.seconds) return true;
  if (limits_.days && CurrentDayOf(session_.GetScene()) - startDay_ >= *limits_.days) return true;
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
  std::snprintf(buf, sizeof buf, "%d models   %d draws   %zu triangles   UI scale %.2f", st.objects, st.drawCalls,
                st.triangles, static_cast<double>(window_->UiScale()));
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
  std::string path = (dir.Value() / "screenshots" / (std::string("hearthguard-") + stamp + ".png")).string();
  if (auto r = Screenshot::WritePng(path, window_->ReadBack()); !r) {
    Log::Warning("Screenshot: " + r.Error());
  } else {
    std::cout << "hearthguard: screenshot " << path << std::endl;
  }
}

bool WindowHost::Frame(float dt) {
  if (ended_) return false;
  Scene& scene = session_.GetScene();
  auto events = window_->PollEvents(scene, dt < 0 && !visible_);
  if (events.visible) {
    visible_ = *events.visible;
    if (visibility_) visibility_->SetVisible(visible_);
  }
  // Clicks run between frames, as a player's tap does.
  for (const Ref<UiButton>& b : events.clicks) {
    if (UiButton* button = b.Get()) button->Click();
  }
  if (events.quit) {
    quitRequested_ = true;
    session_.Quit();
    ended_ = true;
    return false;
  }
  double now = NowSeconds();
  float step = dt >= 0 ? dt : static_cast<float>(std::clamp(now - lastFrameAt_, 0.0, kMaxRealFrame));
  lastFrameAt_ = now;
  double start = NowSeconds();
  window_->PrepareFrame(scene);
  session_.Step(step);
  hostTime_ += step;
  window_->Draw(scene, OverlayLines());
  if (events.screenshot) SaveF12Screenshot();
  window_->Present();
  frameMs_.push_back((NowSeconds() - start) * 1000);
  if (frameMs_.size() == 1) firstFrameSeconds_ = NowSeconds() - openedAt_;
  if (LimitReached()) ended_ = true;
  return !ended_;
}

bool WindowHost::Execute(const ScriptCommand& c, const Script& script) {
  auto where = [&] { return script.File() + ":" + std::to_string(c.line) + ": "; };
  Scene& scene = session_.GetScene();
  const float dt = options_.scriptFrameDt;
  auto clickThrough = [&](UiButton* clicked) {
    if (clicked) clicked->Click();
  };
  switch (c.kind) {
    case ScriptCommand::Kind::Wait: {
      double until = hostTime_ + c.number;
      while (hostTime_ + kEpsilon < until) {
        if (!Frame(dt)) return false;
      }
      return true;
    }
    case ScriptCommand::Kind::Frames:
      for (long long i = 0; i < static_cast<long long>(c.number); ++i) {
        if (!Frame(dt)) return false;
      }
      return true;
    case ScriptCommand::Kind::Click: {
      SceneObject* o = scene.FindByPath(c.object);
      UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
      if (!o) {
        Log::Warning(where() + "click: no object " + c.object);
        return true;
      }
      if (!b) {
        Log::Warning(where() + "click: " + c.object + " has no button");
        return true;
      }
      if (!o->ActiveInHierarchy() || !b->Interactable()) {
        Log::Warning(where() + "click: " + c.object + " is not active or not interactable; nothing happens");
        return true;
      }
      const UiRect* rect = window_->ButtonRect(*b);
      if (!rect) {
        // Not drawn (off screen, or not shown yet): click it as the headless host does.
        Log::Info(where() + "click: " + c.object + " is not on screen; clicking it directly");
        b->Click();
        return true;
      }
      // Press and release on the drawn button, through the interface.
      Vec2 at = window_->DrawToPointer(rect->min + rect->size * 0.5f);
      window_->InjectPress(scene, at);
      if (!Frame(dt)) return false;
      clickThrough(window_->InjectRelease(scene, at));
      return Frame(dt);
    }
    case ScriptCommand::Kind::TimeScale:
      scene.SetTimeScale(static_cast<float>(c.number));
      return true;
    case ScriptCommand::Kind::Quit:
      session_.Quit();
      ended_ = true;
      return false;
    case ScriptCommand::Kind::Abort:
      aborted_ = true;
      ended_ = true;
      return false;
    case ScriptCommand::Kind::Tap: {
      SceneObject* o = scene.FindByPath(c.object);
      ViewCamera* camera = ViewCamera::Main(scene);
      if (!o) {
        Log::Warning(where() + "tap: no object " + c.object);
        return true;
      }
      if (!camera) {
        Log::Warning(where() + "tap: the scene has no camera");
        return true;
      }
      camera->SetViewport(window_->DrawableSize());
      Vec3 p = camera->WorldToScreenPoint(o->Node().Position());
      if (!camera->IsOnScreen(o->Node().Position())) {
        Log::Warning(where() + "tap: " + c.object + " is off screen; nothing happens");
        return true;
      }
      window_->InjectPress(scene, {p.x, p.y});
      if (!Frame(dt)) return false;
      clickThrough(window_->InjectRelease(scene, {p.x, p.y}));
      return Frame(dt);
    }
    case ScriptCommand::Kind::Press:
      window_->InjectPress(scene, {static_cast<float>(c.args[0]), static_cast<float>(c.args[1])});
      return true;
    case ScriptCommand::Kind::Move:
      window_->InjectMove(scene, {static_cast<float>(c.args[0]), static_cast<float>(c.args[1])});
      return true;
    case ScriptCommand::Kind::Release:
      clickThrough(window_->InjectRelease(scene, {static_cast<float>(c.args[0]), static_cast<float>(c.args[1])}));
      return true;
    case ScriptCommand::Kind::Drag: {
      Vec2 from{static_cast<float>(c.args[0]), static_cast<float>(c.args[1])};
      Vec2 to{static_cast<float>(c.args[2]), static_cast<float>(c.args[3])};
      window_->InjectPress(scene, from);
      if (!Frame(dt)) return false;
      int frames = std::max(1, static_cast<int>(std::lround(c.number / dt)));
      for (int i = 1; i <= frames; ++i) {
        window_->InjectMove(scene, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        if (!Frame(dt)) return false;
      }
      clickThrough(window_->InjectRelease(scene, to));
      return Frame(dt);
    }
    case ScriptCommand::Kind::Expect: {
      JsonValue dump = JsonValue::parse(BuildStateDump(scene).dump());
      const JsonValue* actual = JsonAtPath(dump, c.field);
      if (!actual) {
        failure_ = where() + "expect: the state has no field " + c.field;
        return false;
      }
      if (!CompareJson(*actual, c.op, c.value)) {
        failure_ = where() + "expect " + c.field + " " + c.op + " " + c.value.dump() + " failed: it is " + actual->dump();
        return false;
      }
      return true;
    }
  }
  return true;
}

int WindowHost::Run(const Script* script, const HeadlessHost::Limits& limits) {
  limits_ = limits;
  startDay_ = CurrentDayOf(session_.GetScene());
  lastFrameAt_ = NowSeconds();
  if (script) {
    for (const ScriptCommand& c : script->Commands()) {
      if (!Execute(c, *script)) break;
    }
    if (failure_.empty() && !aborted_ && (limits_.seconds || limits_.days)) {
      while (Frame(options_.scriptFrameDt)) {
      }
    }
  } else {
    while (Frame(-1)) {
    }
  }
  if (!options_.screenshot.empty()) {
    // The back buffer is undefined after a swap: draw the final state once more.
    Scene& scene = session_.GetScene();
    window_->PrepareFrame(scene);
    window_->Draw(scene, OverlayLines());
    if (auto r = Screenshot::WritePng(options_.screenshot, window_->ReadBack()); !r && failure_.empty()) {
      failure_ = r.Error();
    }
    window_->Present();
  }
  if (!aborted_) session_.Quit();
  return failure_.empty() ? 0 : 1;
}

}  // namespace hg
