#pragma once
// The window's last frame as data, for checks of the layout on every shape
// of screen: the screen, its density and safe area, every interface element
// with its rectangle (draw pixels, y down) and anchor edge, a countdown
// label's seconds and bar, and where each
// house of the village lies on screen.
#include <string>

#include "platform/scene/JsonValue.h"
#include "platform/scene/Result.h"

namespace hg {

class GameWindow;
class Scene;

class LayoutDump {
 public:
  /// The last frame `window` drew of `scene`.
  static JsonValue Build(Scene& scene, const GameWindow& window);
  /// Writes Build() to `path` as JSON; fails naming the file.
  static Result<void> Write(const std::string& path, Scene& scene, const GameWindow& window);
};

}  // namespace hg
