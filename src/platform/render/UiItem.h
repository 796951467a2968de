#pragma once
// One element of the interface as the collecting step finds it in the
// scene: what it is, where its anchor puts it and what it shows, everything
// the layout needs to size and place it without reading the scene again.
#include <optional>
#include <string>

#include "platform/scene/Math.h"
#include "platform/scene/TextLabel.h"

namespace hg {

class Component;
class SceneObject;

struct UiItem {
  /// Drawing order inside one anchor: backdrops, then buttons, then text.
  enum class Kind { Panel = 0, Button = 1, Label = 2 };
  Kind kind = Kind::Label;
  /// The UiPanel, UiButton or TextLabel shown; painting reads its colours
  /// and state, the layout never does.
  Component* source = nullptr;
  /// The object holding the element; the labels and buttons sharing one
  /// are laid out and backed as one group.
  const SceneObject* group = nullptr;
  /// False for elements straight under a root object (the HUD, which is the
  /// whole screen's and gets no backdrop) and for those without a group.
  bool grouped = false;
  /// The screen edge of its UiAnchor ("" for the centre or the world).
  std::string edge;
  /// True when it follows an object in the world.
  bool world = false;
  /// Draw position of its centre (its text's end or start for an aligned label), pixels.
  Vec2 at;
  /// Draw position its offset is measured from: its UiAnchor's point of the
  /// safe area, the screen's centre, or its world anchor's place on screen.
  Vec2 origin;
  /// Distance of its world anchor from the camera; -1 on the screen.
  float depth = -1;
  /// World text grows near the camera and shrinks far from it; 1 on the screen.
  float textScale = 1;
  /// A label's text or a button's caption.
  std::string text;
  /// Labels: text size in points at UI scale 1.
  float fontSize = 0;
  TextLabel::Align align = TextLabel::Align::Centre;
  /// Panels: size in dp at UI scale 1.
  Vec2 panelSize;
  /// Labels: false when it has no text or cannot be seen; it still counts
  /// towards its group's extent.
  bool shown = true;
  /// Labels: the countdown drawn as a bar under the text.
  std::optional<TextLabel::Countdown> countdown;
};

}  // namespace hg
