#pragma once
// The game as a person sees and touches it: the window, the 3D frame and the
// interface over it. It turns mouse and touch into the scene's primary
// pointer (presses on the interface are marked taken by it and click its
// buttons), handles the window's keys (F11 fullscreen, F3 overlay, F12
// screenshot, Ctrl + and Ctrl - UI scale, Ctrl+Q quit, Esc and the back key
// reported to the host) and draws frames.
// Hosts own the game loop; this class owns no game state.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Result.h"
#include "platform/scene/UiButton.h"
#include "platform/render/GlWindow.h"
#include "platform/render/PointerMapper.h"
#include "platform/render/QualityGovernor.h"
#include "platform/render/RenderQuality.h"
#include "platform/render/Screenshot.h"
#include "platform/render/UiHitMap.h"
#include "platform/render/UiLayer.h"
#include "platform/render/UiLayout.h"

namespace hg {

class Scene;
class SceneRenderer;

class GameWindow {
 public:
  struct Options {
    GlWindow::Options window;
    /// Folder of the model descriptions (assets/models).
    std::string modelsFolder;
    /// TrueType font of the interface.
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    /// Drawable pixels the system keeps along each edge (a notch, rounded corners).
    UiInsets safeArea;
    /// Fraction of each side the 3D scene is drawn at, 0.5 to 1 (the
    /// interface is always drawn at full size); 0 lets the window lower it
    /// while frames take longer than 1/60 s and raise it again after.
    float renderScale = 1;
    /// What frames spend on detail (see RenderQuality.h). With a fixed
    /// renderScale nothing is governed: Auto then draws as High.
    QualityLevel quality = QualityLevel::Auto;
  };

  /// Opens the window, the renderer and the interface; fails with a
  /// message when no display or no suitable OpenGL is available.
  static Result<std::unique_ptr<GameWindow>> Open(const Options& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  /// What a phone's system tells the app about its life, in SDL's words.
  enum class AppEvent { WillEnterBackground, DidEnterBackground, WillEnterForeground, DidEnterForeground, LowMemory, Terminating };
  /// What happened in the window since the last call.
  struct Events {
    bool quit = false;        // window closed or Ctrl+Q
    bool screenshot = false;  // F12
    bool back = false;        // Esc or the Android back key
    /// The window was hidden (false) or shown again (true).
    std::optional<bool> visible;
    /// Buttons clicked through the interface, in order.
    std::vector<Ref<UiButton>> clicks;
    /// The system's news of the app's life, in order.
    std::vector<AppEvent> app;
    /// Anything a person did or the window system asked for (input, a
    /// resize, the window exposed): a frame is worth drawing.
    bool activity = false;
  };
  /// Reads the pending window events into `scene`'s pointer; with `waitMs`
  /// > 0 sleeps up to that many milliseconds for the first event.
  Events PollEvents(Scene& scene, int waitMs = 0);

  /// Queues `event` as the system would send it; the next PollEvents reads it.
  void RaiseAppEvent(AppEvent event);

  /// Sets the main camera's viewport to the drawable size; call before a step.
  void PrepareFrame(Scene& scene);
  /// Draws the scene and its interface into the back buffer.
  void Draw(Scene& scene, const std::vector<std::string>& overlay);
  /// Shows the drawn frame.
  void Present();
  /// Tells the window how long the last frame took (step, draw and show),
  /// milliseconds; with an automatic render scale it steers the scale.
  void FrameTook(double milliseconds);
  /// The system is short of memory: frees what the next frame can make
  /// again (the interface's font atlas, the heap's free pages); returns the
  /// GPU bytes freed.
  size_t ReleaseCaches();
  /// The scale the next frame's 3D scene is drawn at.
  float RenderScale() const;
  /// What the next frame is drawn with.
  RenderQuality Quality() const;
  /// The player chose another quality level; it holds from the next frame.
  void SetQualityLevel(QualityLevel level);
  /// The frame drawn last, read from the back buffer (before Present).
  Image ReadBack() const;

  /// Pointer events as the mouse would make them, in drawable pixels (y up),
  /// going through the interface first: scripts drive the real input path.
  void InjectPress(Scene& scene, Vec2 pixels);
  void InjectMove(Scene& scene, Vec2 pixels);
  /// Returns the button the release clicked, if any (its click has not run yet).
  UiButton* InjectRelease(Scene& scene, Vec2 pixels);

  /// Where `button` was drawn in the last frame (draw coordinates), if it was.
  const UiRect* ButtonRect(const UiButton& button) const { return hits_.RectOf(button); }
  /// Asks the window system for a window of `size` screen coordinates; the
  /// next frame is laid out for whatever size the window then has.
  void Resize(Vec2 size);
  /// Draw coordinates (y down) to pointer pixels (y up) for this window.
  Vec2 DrawToPointer(Vec2 draw) const;
  Vec2 DrawableSize() const { return window_->DrawableSize(); }
  /// The interface's layout for the window as it is now (size, density, safe area, UI scale).
  UiLayout Layout() const;
  /// What the interface drew in the last frame, where.
  const std::vector<UiLayer::Placed>& LastLayout() const;
  bool OverlayShown() const { return overlay_; }
  float UiScale() const { return uiScale_; }
  /// The player's interface factor, kept within the range Ctrl + and Ctrl - allow.
  void SetUiScale(float scale);
  bool Fullscreen() const { return window_->Fullscreen(); }
  void SetFullscreen(bool on) {
    if (on != window_->Fullscreen()) window_->ToggleFullscreen();
  }
  const SceneRenderer& Renderer() const { return *renderer_; }
  SceneRenderer& Renderer() { return *renderer_; }
  const GlWindow& Window() const { return *window_; }

 private:
  GameWindow() = default;
  void Press(Scene& scene, Vec2 pixels, Events* events);
  void Release(Scene& scene, Vec2 pixels, Events* events);
  void Apply(Scene& scene, const std::optional<PointerMapper::Action>& a, Events& events);
  void Cancel(Scene& scene);

  std::unique_ptr<GlWindow> window_;
  std::unique_ptr<SceneRenderer> renderer_;
  std::unique_ptr<UiLayer> ui_;
  std::optional<QualityGovernor> governor_;  // set when the scale is automatic
  float renderScale_ = 1;
  QualityLevel quality_ = QualityLevel::Auto;
  PointerMapper mapper_;
  UiHitMap hits_;
  std::optional<Vec2> hover_;  // pointer pixels, y up
  UiInsets safeArea_;
  float uiScale_ = 1;
  bool overlay_ = false;
  bool minimised_ = false;
};

}  // namespace hg
