#include "platform/render/GlWindow.h"

#include <epoxy/gl.h>
#include <SDL.h>
#include <stb_image.h>

#include <memory>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/scene/Log.h"
#include "platform/system/Heap.h"

namespace hg {
namespace {

// The task bar and window switcher show this; a missing file only costs the icon.
void SetIcon(SDL_Window* window, const std::string& path) {
  int width = 0, height = 0, channels = 0;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> pixels(stbi_load(path.c_str(), &width, &height, &channels, 4),
                                                             &stbi_image_free);
  if (!pixels) {
    Log::Info("Window: no icon at " + path);
    return;
  }
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32),
      &SDL_FreeSurface);
  if (surface) SDL_SetWindowIcon(window, surface.get());
}
constexpr int kBaseWidth = 1280, kBaseHeight = 720;

std::string ApiName(GlWindow::Api api) { return api == GlWindow::Api::Es ? "OpenGL ES 3.0" : "OpenGL 3.3 core"; }

// A window of the reference size on a dense display would be tiny, so the
// default size grows with the display's DPI (within the usable area).
void DefaultSize(int& w, int& h) {
  float ddpi = 0;
  float factor = 1;
  if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) factor = std::clamp(ddpi / 96.f, 1.f, 2.f);
  w = static_cast<int>(std::lround(kBaseWidth * factor));
  h = static_cast<int>(std::lround(kBaseHeight * factor));
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    float fit = std::min({1.f, 0.9f * static_cast<float>(usable.w) / static_cast<float>(w),
                          0.9f * static_cast<float>(usable.h) / static_cast<float>(h)});
    w = static_cast<int>(static_cast<float>(w) * fit);
    h = static_cast<int>(static_cast<float>(h) * fit);
  }
}
}  // namespace

Result<std::unique_ptr<GlWindow>> GlWindow::Open(const Options& options) {
  // The software driver and the interface allocate and free blocks of
  // megabytes (textures, the font atlas). With glibc's default the mmap
  // threshold climbs after the first such free and later blocks come from
  // the heap, where freed memory stays resident; a fixed threshold gives
  // every large block back when it goes.
  Heap::MapBlocksFrom(256 * 1024);
  // Touch and mouse are read separately; SDL must not fake one from the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return Fail(std::string("cannot open a window: ") + SDL_GetError());
  }
  std::unique_ptr<GlWindow> w(new GlWindow());
  // Without a display SDL falls back to drawing nowhere; a player would see
  // nothing and could not quit. Only an explicit SDL_VIDEODRIVER may ask for that.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
    return Fail("cannot open a window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  }
  int width = options.width, height = options.height;
  if (width <= 0 || height <= 0) DefaultSize(width, height);
  std::string why;
  if (!w->MakeContext(options, options.api, width, height, why)) {
    const Api other = options.api == Api::Desktop ? Api::Es : Api::Desktop;
    std::string otherWhy;
    if (!w->MakeContext(options, other, width, height, otherWhy)) {
      return Fail("cannot get an OpenGL context: " + why + "; " + otherWhy);
    }
    Log::Warning("Window: " + why + "; drawing with " + ApiName(other) + " instead");
  }
  if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync) {
    Log::Info("Window: the driver does not offer vsync; frames are not paced");
  }
  return w;
}

std::optional<GlWindow::Api> GlWindow::ParseApi(const std::string& name) {
  if (name == "es") return Api::Es;
  if (name == "desktop") return Api::Desktop;
  return std::nullopt;
}

bool GlWindow::MakeContext(const Options& options, Api api, int width, int height, std::string& why) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, api == Api::Es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      api == Api::Es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A window is made for each try: on some systems the kind of context
  // decides how the window itself is made (GLX or EGL).
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             flags);
  if (!window_) {
    why = std::string("no window for ") + ApiName(api) + ": " + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  bool ok = context_ != nullptr;
  if (!ok) {
    why = "no " + ApiName(api) + " context: " + SDL_GetError();
  } else {
    const bool desktop = epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    const int needed = api == Api::Es ? 30 : 33;
    if (desktop != (api == Api::Desktop) || version < needed) {
      ok = false;
      why = ApiName(api) + " is needed; the driver offers " + std::string(desktop ? "OpenGL " : "OpenGL ES ") +
            std::to_string(version / 10) + "." + std::to_string(version % 10);
    }
  }
  if (!ok) {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    return false;
  }
  api_ = api;
  fullscreen_ = options.fullscreen;
  if (!options.iconPath.empty()) SetIcon(window_, options.iconPath);
  return true;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  SDL_Quit();
}

Vec2 GlWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
}

Vec2 GlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
}

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GlWindow::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (fullscreen_) ToggleFullscreen();
  SDL_SetWindowSize(window_, width, height);
}

std::string GlWindow::RendererName() const {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // An ES driver names its dialect itself ("OpenGL ES 3.2 Mesa ..."); a desktop one gives the version only.
  std::string version = v ? v : "?";
  if (version.rfind("OpenGL", 0) != 0) version = "OpenGL " + version;
  return std::string(r ? r : "?") + " (" + version + ")";
}

float GlWindow::DisplayDpi() const {
  float ddpi = 0;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0) return 0;
  return ddpi > 0 ? ddpi : 0;
}

}  // namespace hg
