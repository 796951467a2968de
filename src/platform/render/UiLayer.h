#pragma once
// The game's interface drawn with Dear ImGui over the 3D frame: every
// active TextLabel, UiButton and UiPanel of the scene where the content
// places it (screen space or following an object in the world, see
// UiPanel.h), progress bars under countdowns, and the F3 overlay. A frame
// is drawn in three steps: UiCollector finds the elements, UiArranger lays
// them out, UiPainter paints them. It only draws; presses and clicks go
// through the UiHitMap it fills.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Result.h"
#include "platform/scene/TextLabel.h"
#include "platform/render/UiArranger.h"
#include "platform/render/UiFonts.h"
#include "platform/render/UiItem.h"
#include "platform/render/UiLayout.h"
#include "platform/render/UiRect.h"
#include "platform/view/ViewProjection.h"

namespace hg {

class GlWindow;
class Scene;
class SceneObject;
class UiHitMap;

class UiLayer {
 public:
  /// Sets up ImGui on `window`'s context with the TrueType font at
  /// `fontPath` (ImGui's built-in font, with a warning, when it cannot be read).
  static Result<std::unique_ptr<UiLayer>> Create(GlWindow& window, const std::string& fontPath);
  ~UiLayer();
  UiLayer(const UiLayer&) = delete;
  UiLayer& operator=(const UiLayer&) = delete;

  struct Frame {
    const UiLayout* layout = nullptr;
    /// The camera's projection for world-space elements (viewport = the screen).
    std::optional<ViewProjection> view;
    float nearClip = 0.3f;
    /// Pointer position in draw coordinates, for hover highlights.
    std::optional<Vec2> hover;
    /// Lines of the F3 overlay; none hides it.
    std::vector<std::string> overlay;
  };
  /// Draws the scene's interface into the current framebuffer and records
  /// what it drew into `hits`.
  void Draw(Scene& scene, const Frame& frame, UiHitMap& hits);

  /// One element as the last frame laid it out: what checks of the layout
  /// read (every shape of screen keeps its HUD on an edge, its buttons
  /// large enough and on screen, nothing over anything else).
  struct Placed {
    std::string path;   // the object's names from the root, "A/B/C"
    std::string kind;   // "label", "button", "panel", "backdrop" (a group's implicit panel) or "bar" (health)
    std::string group;  // path of the container it belongs to
    std::string edge;   // the screen edge it is anchored to, or "" (see UiAnchor)
    std::string text;   // labels only
    UiRect rect;        // draw pixels
    bool world = false;         // follows an object in the world
    bool interactable = false;  // buttons only
    float textDp = 0;           // labels only: text size in dp
    /// Countdown labels only: the seconds it shows as numbers, and its bar's
    /// track (draw pixels) of which the share left is filled.
    std::optional<TextLabel::Countdown> countdown;
    UiRect bar;
  };
  /// Frees what the next frame can make again (the font atlas); returns the bytes freed.
  size_t ReleaseCaches() { return fonts_.Release(); }
  /// Everything drawn in the last frame, in drawing order (labels without text left out).
  const std::vector<Placed>& LastLayout() const { return last_; }
  /// The names of `o` and its parents from the root, "A/B/C".
  static std::string PathOf(const SceneObject& o);

 private:
  explicit UiLayer(std::string fontPath) : fonts_(std::move(fontPath)) {}
  // Keeps what the frame laid out for LastLayout.
  void Record(const std::vector<UiItem>& items, const UiArranger::Arrangement& arranged, const UiLayout& layout);

  UiFonts fonts_;
  std::vector<Placed> last_;
  bool initialised_ = false;
  bool es_ = false;  // the context is OpenGL ES: the backend's ES build draws
};

}  // namespace hg
