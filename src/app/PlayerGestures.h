#pragma once
// The gestures a player makes, shared by scripts and bots: a tap on what an
// object shows on screen, and a click on a button of the interface.
#include "app/ScriptDriver.h"

namespace hg {

class SceneObject;
class UiButton;

enum class TapOutcome {
  Tapped,     ///< pressed and released over the object, one frame each
  NoCamera,   ///< the scene has no view camera: nothing happened
  OffScreen,  ///< the object's point is not on screen: nothing happened
  RunEnded,   ///< the run ended during the tap
};

/// Presses at `object`'s screen point (through the view camera) for one
/// frame and releases there the next.
TapOutcome TapObject(ScriptDriver& driver, SceneObject& object);

/// The button on `object` when the object is active in the scene and the
/// button interactable (what a player can press), else nullptr.
UiButton* PressableButton(SceneObject* object);

}  // namespace hg
