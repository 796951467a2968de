#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context or,
// as a phone offers, an OpenGL ES 3.0 one; resizable and high-DPI aware.
// Opening it initialises SDL's video; destroying it shuts SDL down again.
#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Math.h"
#include "platform/scene/Result.h"

struct SDL_Window;

namespace hg {

class GlWindow {
 public:
  /// The two dialects of OpenGL the renderer and the interface speak.
  enum class Api { Desktop, Es };
  struct Options {
    std::string title = "Hearthguard";
    /// Size in screen coordinates; 0 picks 1280 x 720 scaled by the display's DPI.
    int width = 0, height = 0;
    bool vsync = true;
    bool fullscreen = false;
    /// PNG shown as the window's icon (empty or unreadable: the system's default icon).
    std::string iconPath;
    /// The context asked for first; when it cannot be made the other is tried (with a warning).
    Api api = Api::Desktop;
  };

  /// Reads "es" or "desktop" (as --gl and HEARTHGUARD_GL give it); nothing for anything else.
  static std::optional<Api> ParseApi(const std::string& name);

  /// Fails with SDL's message when no display, or neither an OpenGL 3.3 core
  /// nor an OpenGL ES 3.0 context, is available.
  static Result<std::unique_ptr<GlWindow>> Open(const Options& options);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  void* Context() const { return context_; }
  /// Size in screen coordinates (what mouse events use).
  Vec2 WindowSize() const;
  /// Size in pixels of the drawable (larger on high-DPI screens).
  Vec2 DrawableSize() const;
  /// The diagonal DPI of the display the window is on; 0 when SDL cannot tell.
  float DisplayDpi() const;
  /// Resizes the window to `width` x `height` screen coordinates (> 0), leaving fullscreen first.
  void Resize(int width, int height);
  /// Shows the drawn frame.
  void Swap();
  void ToggleFullscreen();
  bool Fullscreen() const { return fullscreen_; }
  /// The GL renderer's name and the context in force ("llvmpipe ... (OpenGL ES 3.2 Mesa ...)"), for the log.
  std::string RendererName() const;
  /// The dialect of the context in force.
  Api ContextApi() const { return api_; }

 private:
  GlWindow() = default;
  /// Makes the window and a context of `api`; false with `why` set (and nothing left open) when it cannot.
  bool MakeContext(const Options& options, Api api, int width, int height, std::string& why);
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  Api api_ = Api::Desktop;
};

}  // namespace hg
