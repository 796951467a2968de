#pragma once
// The game's interface drawn with Dear ImGui over the 3D frame: every
// active TextLabel, UiButton and UiPanel of the scene where the content
// places it (screen space or following an object in the world, see
// UiPanel.h), progress bars beside countdowns, and the F3 overlay. It only
// draws; presses and clicks go through the UiHitMap it fills.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"
#include "platform/render/CountdownTracker.h"
#include "platform/render/UiLayout.h"
#include "platform/view/ViewProjection.h"

struct ImFont;

namespace hg {

class GlWindow;
class Scene;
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

 private:
  UiLayer() = default;
  void BuildFonts(float scale);
  ImFont* FontFor(float pixels) const;

  std::string fontPath_;
  float fontScale_ = 0;
  ImFont* small_ = nullptr;
  ImFont* large_ = nullptr;
  CountdownTracker countdowns_;
  bool initialised_ = false;
};

}  // namespace hg
