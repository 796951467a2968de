/*
 * Turns SDL events into the scene's pointer state, button clicks and app news, and drives the
 * renderer and then the interface to draw a frame. A host polls, calls PrepareFrame before its
 * step, then Draw, Present and FrameTook, which feeds the timing back into the quality of later
 * frames. Real input goes through the pointer mapper and scripted input skips it, but both meet in
 * the same press and release code. The hit map links the two halves: Draw hands it to the
 * interface, and presses and releases are then tested against it.
 */
#include "platform/render/GameWindow.h"

#include <SDL.h>

#include <algorithm>

#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/UiLayer.h"
#include "platform/render/UiLayout.h"
#include "platform/view/Pointer.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {
// Ctrl steps multiply, so from 1 the eleventh step up gives about 2.85 and the twelfth stops at 3.
// Stepping down from that limit gives 2.73, off the earlier ladder; Ctrl+0 is the way back to
// exactly 1.
constexpr float kMinUiScale = 0.5f, kMaxUiScale = 3.f, kUiScaleStep = 1.1f;

// What a person does, or the window system asks of the picture; devices
// coming and going and the like are not worth a frame.
bool IsActivity(const SDL_Event& e) {
  switch (e.type) {
    case SDL_WINDOWEVENT:
      // A moved window still shows the same picture, while a resize or an exposure needs a new
      // one.
      return e.window.event != SDL_WINDOWEVENT_MOVED;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_QUIT:
      return true;
    default:
      return false;
  }
}
}  // namespace

// The window comes first because the renderer and the interface need its GL context. Any failure
// returns early and drops the half-built object, whose destructor copes with members that are
// still null.
Result<std::unique_ptr<GameWindow>> GameWindow::Open(const Options& options) {
  std::unique_ptr<GameWindow> w(new GameWindow());
  auto window = GlWindow::Open(options.window);
  if (!window) return Fail(window.Error());
  w->window_ = std::move(window).Value();
  auto renderer = SceneRenderer::Create(options.modelsFolder);
  if (!renderer) return Fail(renderer.Error());
  w->renderer_ = std::move(renderer).Value();
  auto ui = UiLayer::Create(*w->window_, options.fontPath);
  if (!ui) return Fail(ui.Error());
  w->ui_ = std::move(ui).Value();
  w->safeArea_ = options.safeArea;
  w->quality_ = options.quality;
  // Zero or less hands the scale to the governor; anything else is fixed and clamped, so 0.3
  // becomes 0.5. Whether governor_ is set is what the rest of the class tests to tell the two
  // modes apart.
  if (options.renderScale <= 0) {
    w->governor_.emplace(options.quality);
  } else {
    w->renderScale_ = std::clamp(options.renderScale, 0.5f, 1.f);
  }
  // A first scale change in play would otherwise stall on the driver's work.
  w->renderer_->Warm(w->DrawableSize(), w->governor_.has_value() || w->renderScale_ < 1);
  // Every program of a frame is built (the renderer's and the interface's)
  // and the driver has the code of each: the compiler is not needed again
  // unless a frame without shadows comes.
  ShaderProgram::ReleaseCompiler();
  Log::Info("Window: drawing with " + w->window_->RendererName());
  return w;
}

// The interface and renderer hold GL objects: they go before the context.
GameWindow::~GameWindow() {
  ui_.reset();
  renderer_.reset();
  window_.reset();
}

// Built afresh on each call, so a resize, a move to a denser display or a new UI scale takes
// effect without any cached layout to invalidate.
UiLayout GameWindow::Layout() const {
  Vec2 drawable = DrawableSize();
  return UiLayout(drawable, uiScale_, UiLayout::DensityOf(window_->WindowSize(), drawable, window_->DisplayDpi()),
                  safeArea_);
}

const std::vector<UiLayer::Placed>& GameWindow::LastLayout() const { return ui_->LastLayout(); }

void GameWindow::SetUiScale(float scale) { uiScale_ = std::clamp(scale, kMinUiScale, kMaxUiScale); }

Vec2 GameWindow::DrawToPointer(Vec2 draw) const { return Layout().DrawToPointer(draw); }

void GameWindow::Press(Scene& scene, Vec2 pixels, Events*) {
  UiLayout layout = Layout();
  // The interface is asked first, in draw coordinates (y down), because the scene's pointer must
  // learn with the press itself whether the interface took it. The pointer gets the original y-up
  // pixels.
  bool onUi = hits_.Press(layout.PointerToDraw(pixels));
  hover_ = pixels;
  Pointer::Of(scene).Press(pixels, onUi);
}

void GameWindow::Release(Scene& scene, Vec2 pixels, Events* events) {
  UiLayout layout = Layout();
  UiButton* clicked = hits_.Release(layout.PointerToDraw(pixels));
  hover_ = pixels;
  // The pointer is released whether or not a button was clicked, so the scene's press ends either
  // way. The click is just recorded here; running it is left to the caller.
  Pointer::Of(scene).Release(pixels);
  if (clicked && events) events->clicks.emplace_back(clicked);
}

void GameWindow::Apply(Scene& scene, const std::optional<PointerMapper::Action>& a, Events& events) {
  if (!a) return;
  switch (a->kind) {
    case PointerMapper::Action::Kind::Press:
      Press(scene, a->position, &events);
      break;
    case PointerMapper::Action::Kind::Move:
      hover_ = a->position;
      Pointer::Of(scene).Move(a->position);
      break;
    case PointerMapper::Action::Kind::Release:
      Release(scene, a->position, &events);
      break;
  }
}

void GameWindow::Cancel(Scene& scene) {
  // A press the window lost ends where it was, clicking nothing.
  if (auto a = mapper_.Cancel()) {
    // The hit map forgets its press before the pointer is let go, and Release is bypassed, so no
    // click can come of it.
    hits_.CancelPress();
    Pointer::Of(scene).Release(a->position);
  }
}

void GameWindow::InjectPress(Scene& scene, Vec2 pixels) { Press(scene, pixels, nullptr); }

void GameWindow::InjectMove(Scene& scene, Vec2 pixels) {
  hover_ = pixels;
  Pointer::Of(scene).Move(pixels);
}

UiButton* GameWindow::InjectRelease(Scene& scene, Vec2 pixels) {
  // A single release adds at most one click, so the front entry is the whole result.
  Events e;
  Release(scene, pixels, &e);
  return e.clicks.empty() ? nullptr : e.clicks.front().Get();
}

GameWindow::Events GameWindow::PollEvents(Scene& scene, int waitMs) {
  Events events;
  // SDL reports the mouse in window coordinates, while the scene's pointer works in drawable
  // pixels; on a dense display a 1280 by 720 window may have 2560 by 1440 of them. The mapper
  // needs both sizes before the first event is read.
  mapper_.SetWindow(window_->WindowSize(), window_->DrawableSize());
  SDL_Event e;
  bool waitFirst = waitMs > 0;
  // The first pass alone may sleep; once an event arrives, the rest of the queue is drained
  // without waiting. A timeout ends the loop with empty events.
  while (waitFirst ? SDL_WaitEventTimeout(&e, waitMs) != 0 : SDL_PollEvent(&e) != 0) {
    waitFirst = false;
    if (IsActivity(e)) events.activity = true;
    switch (e.type) {
      case SDL_QUIT:
        events.quit = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        // A finger held while the app leaves the screen may never report its release, so the press
        // is ended here.
        Cancel(scene);
        events.app.push_back(AppEvent::WillEnterBackground);
        break;
      case SDL_APP_DIDENTERBACKGROUND:
        events.app.push_back(AppEvent::DidEnterBackground);
        break;
      case SDL_APP_WILLENTERFOREGROUND:
        events.app.push_back(AppEvent::WillEnterForeground);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        events.app.push_back(AppEvent::DidEnterForeground);
        // IsActivity does not count app events, so the return to the foreground asks for a frame
        // itself.
        events.activity = true;
        break;
      case SDL_APP_LOWMEMORY:
        events.app.push_back(AppEvent::LowMemory);
        break;
      case SDL_APP_TERMINATING:
        events.app.push_back(AppEvent::Terminating);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            // Only a change is reported: minimised followed by hidden sets this once. If the
            // window is hidden and shown again within one call, the later value stands.
            if (!minimised_) events.visible = false;
            minimised_ = true;
            Cancel(scene);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_MAXIMIZED:
            // Maximising a window that was not minimised passes through here too and reports
            // nothing.
            if (minimised_) events.visible = true;
            minimised_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            Cancel(scene);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Pointer events later in the same queue were made for the new size, so the mapper
            // cannot wait for the next poll.
            mapper_.SetWindow(window_->WindowSize(), window_->DrawableSize());
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN: {
        bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        SDL_Keycode k = e.key.keysym.sym;
        if (k == SDLK_ESCAPE || k == SDLK_AC_BACK || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
          // Holding the key down repeats the event; counting the first alone keeps one long press
          // from going back several times.
          if (e.key.repeat == 0) events.back = true;
        } else if (k == SDLK_F11) {
          window_->ToggleFullscreen();
        } else if (k == SDLK_F3) {
          overlay_ = !overlay_;
        } else if (k == SDLK_F12) {
          events.screenshot = true;
        } else if (ctrl && k == SDLK_q) {
          events.quit = true;
        } else if (ctrl && (k == SDLK_EQUALS || k == SDLK_PLUS || k == SDLK_KP_PLUS)) {
          uiScale_ = std::min(kMaxUiScale, uiScale_ * kUiScaleStep);
        } else if (ctrl && (k == SDLK_MINUS || k == SDLK_KP_MINUS)) {
          uiScale_ = std::max(kMinUiScale, uiScale_ / kUiScaleStep);
        } else if (ctrl && (k == SDLK_0 || k == SDLK_KP_0)) {
          uiScale_ = 1;
        }
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;  // fingers are read as fingers
        Apply(scene,
              mapper_.MouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN,
                                  {static_cast<float>(e.button.x), static_cast<float>(e.button.y)}),
              events);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        Apply(scene, mapper_.MouseMotion({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}), events);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        auto phase = e.type == SDL_FINGERDOWN   ? PointerMapper::FingerPhase::Down
                     : e.type == SDL_FINGERUP ? PointerMapper::FingerPhase::Up
                                              : PointerMapper::FingerPhase::Motion;
        // Finger positions come as fractions of the window, 0 to 1, unlike the mouse's window
        // coordinates, so they go to the mapper by a separate call.
        Apply(scene, mapper_.Finger(phase, static_cast<int64_t>(e.tfinger.fingerId), {e.tfinger.x, e.tfinger.y}),
              events);
        break;
      }
      default:
        break;
    }
  }
  return events;
}

void GameWindow::RaiseAppEvent(AppEvent event) {
  SDL_Event e{};
  switch (event) {
    case AppEvent::WillEnterBackground: e.type = SDL_APP_WILLENTERBACKGROUND; break;
    case AppEvent::DidEnterBackground: e.type = SDL_APP_DIDENTERBACKGROUND; break;
    case AppEvent::WillEnterForeground: e.type = SDL_APP_WILLENTERFOREGROUND; break;
    case AppEvent::DidEnterForeground: e.type = SDL_APP_DIDENTERFOREGROUND; break;
    case AppEvent::LowMemory: e.type = SDL_APP_LOWMEMORY; break;
    case AppEvent::Terminating: e.type = SDL_APP_TERMINATING; break;
  }
  if (SDL_PushEvent(&e) < 0) Log::Warning(std::string("Window: the app's event could not be queued: ") + SDL_GetError());
}

void GameWindow::PrepareFrame(Scene& scene) {
  if (ViewCamera* cam = ViewCamera::Main(scene)) cam->SetViewport(DrawableSize());
}

void GameWindow::Draw(Scene& scene, const std::vector<std::string>& overlay) {
  Vec2 drawable = DrawableSize();
  // Taken once, so the shadow settings and the render scale of a frame belong to the same quality.
  // The shadow detail must be set before Render, which draws with it.
  const RenderQuality quality = Quality();
  renderer_->SetShadowDetail(quality.shadowTaps, quality.shadowMapScale);
  renderer_->Render(scene, drawable, quality.renderScale);
  UiLayout layout = Layout();
  SceneRenderer::View v = SceneRenderer::ViewOf(scene);
  UiLayer::Frame frame;
  frame.layout = &layout;
  // The view uses the full drawable even when the scene is drawn smaller. At scale 0.5 a 1920 by
  // 1080 window has a 960 by 540 scene, yet labels are still placed on 1920 by 1080 pixels.
  frame.view.emplace(v.position, v.rotation, v.fieldOfView, v.nearClip, v.farClip, drawable);
  frame.nearClip = v.nearClip;
  if (hover_) frame.hover = layout.PointerToDraw(*hover_);
  if (overlay_) frame.overlay = overlay;
  ui_->Draw(scene, frame, hits_);
}

void GameWindow::Resize(Vec2 size) {
  // Fractions are cut off, and GlWindow ignores a side that ends up zero or negative; it also
  // leaves fullscreen before resizing.
  window_->Resize(static_cast<int>(size.x), static_cast<int>(size.y));
}

void GameWindow::Present() { window_->Swap(); }

void GameWindow::FrameTook(double milliseconds) {
  // With a fixed scale there is no governor and the time is ignored.
  if (governor_) governor_->Observe(milliseconds);
}

size_t GameWindow::ReleaseCaches() { return ui_->ReleaseCaches(); }

float GameWindow::RenderScale() const { return Quality().renderScale; }

RenderQuality GameWindow::Quality() const {
  if (governor_) return governor_->Current();
  // Without a governor the level's preset supplies the shadow detail, but its render scale is
  // replaced by the one fixed in Open.
  RenderQuality fixed = QualityPreset(quality_);
  fixed.renderScale = renderScale_;
  return fixed;
}

void GameWindow::SetQualityLevel(QualityLevel level) {
  // Choosing the current level again must not reach the emplace below, which builds a new governor
  // and discards what the old one had gathered from frame times.
  if (level == quality_) return;
  quality_ = level;
  if (governor_) governor_.emplace(level);
}

Image GameWindow::ReadBack() const {
  // Reads at full drawable size, interface included. Swapping leaves the back buffer's content
  // undefined, hence the need to call this before Present.
  Vec2 d = DrawableSize();
  return Screenshot::ReadBack(static_cast<int>(d.x), static_cast<int>(d.y));
}

}  // namespace hg
