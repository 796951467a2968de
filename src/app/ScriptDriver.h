#pragma once
// What a host offers the script player: frames, the pointer path a finger
// takes, button clicks as its interface makes them, and the end of the run.
#include "app/AppLifecycle.h"
#include "platform/scene/Math.h"

namespace hg {

class Scene;
class UiButton;
class ViewCamera;

class ScriptDriver {
 public:
  virtual ~ScriptDriver() = default;
  virtual Scene& ScriptScene() = 0;
  /// Runs one frame at the script's frame time; false once the run must end.
  virtual bool ScriptFrame() = 0;
  /// Frame time stepped so far, seconds.
  virtual double ScriptTime() const = 0;
  virtual float ScriptFrameDt() const = 0;
  /// Pointer events in screen pixels (y up), seen by the next frame.
  virtual void PointerPress(Vec2 at) = 0;
  virtual void PointerMove(Vec2 at) = 0;
  virtual void PointerRelease(Vec2 at) = 0;
  /// Clicks an active, interactable button as the player would; false once
  /// the run must end (when the click runs frames).
  virtual bool ClickButton(UiButton& button) = 0;
  /// Presses `button`, runs `seconds` of frames and lets it go, as the
  /// player's finger would (a button that does not act while held clicks
  /// on the release); false once the run must end. Without a window the
  /// button is pressed directly.
  virtual bool HoldButton(UiButton& button, double seconds);
  /// Lets the host fit the camera to what it shows before a tap is aimed.
  virtual void PrepareTap(ViewCamera& /*camera*/) {}
  /// The screen becomes `size` pixels (a window resized, a phone turned);
  /// a host without a window gives the main camera that viewport.
  virtual void Resize(Vec2 size);
  /// The system changes the app's state as a phone's would (the window
  /// host raises the system's own events); false once the run must end
  /// (terminating). A driver without an app's life ignores it.
  virtual bool AppChange(AppLifecycle::Change /*change*/) { return true; }
  /// Ends the run; with `quit` the application-quit callbacks run first.
  virtual void EndRun(bool quit) = 0;
};

}  // namespace hg
