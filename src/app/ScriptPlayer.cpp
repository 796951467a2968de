/*
 * Runs a script's commands one after another against a driver. Execute turns each into driver
 * calls, a scene change or a check of the state dump, and its result steers Play: true goes on,
 * false stops. A missing object, button, camera or menu is only logged and the script continues,
 * while a failed expect leaves its message in failure_ and stops it. ended_ is set when a command
 * ends the run, not when the driver's frames run out.
 */
#include "app/ScriptPlayer.h"

#include <algorithm>
#include <cmath>

#include "app/PlayerGestures.h"
#include "app/StateDump.h"
#include "menu/GameMenu.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/UiButton.h"

namespace hg {
namespace {
constexpr double kEpsilon = 1e-9;
// Reads the X Y pair starting at `first`: for a drag, 0 gives the start point and 2 the end point.
Vec2 At(const ScriptCommand& c, int first) {
  return {static_cast<float>(c.args[first]), static_cast<float>(c.args[first + 1])};
}
}  // namespace

void ScriptPlayer::Play(const Script& script) {
  for (const ScriptCommand& c : script.Commands()) {
    if (!Execute(c, script)) break;
  }
}

bool ScriptPlayer::Execute(const ScriptCommand& c, const Script& script) {
  auto where = [&] { return script.File() + ":" + std::to_string(c.line) + ": "; };
  Scene& scene = driver_.ScriptScene();
  switch (c.kind) {
    case ScriptCommand::Kind::Wait: {
      double until = driver_.ScriptTime() + c.number;
      // The epsilon absorbs rounding in the summed frame times. Ten steps of 0.1 add up to
      // 0.9999999999999999 as doubles, and without it a wait of 1 would run an eleventh frame.
      while (driver_.ScriptTime() + kEpsilon < until) {
        if (!driver_.ScriptFrame()) return false;
      }
      return true;
    }
    case ScriptCommand::Kind::Frames:
      for (long long i = 0; i < static_cast<long long>(c.number); ++i) {
        if (!driver_.ScriptFrame()) return false;
      }
      return true;
    case ScriptCommand::Kind::Click: {
      SceneObject* o = scene.FindByPath(c.object);
      UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
      if (!o) {
        Log::Warning(where() + "click: no object " + c.object);
      } else if (!b) {
        Log::Warning(where() + "click: " + c.object + " has no button");
      } else if (!o->ActiveInHierarchy()) {
        Log::Warning(where() + "click: " + c.object + " is not active; nothing happens");
      } else {
        // A greyed button is clicked too: it answers the refusal as it would a finger.
        if (!b->Interactable()) Log::Info(where() + "click: " + c.object + " is not interactable");
        return driver_.ClickButton(*b);
      }
      return true;
    }
    case ScriptCommand::Kind::Hold: {
      SceneObject* o = scene.FindByPath(c.object);
      UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
      // `b` is null both when the object is missing and when it has no button, so one warning
      // serves both.
      if (!b) {
        Log::Warning(where() + "hold: no button " + c.object);
        return true;
      }
      return driver_.HoldButton(*b, c.number);
    }
    case ScriptCommand::Kind::Back:
      // As the Esc or back key: the menu opens, goes back a page or closes.
      if (auto* menu = scene.FindFirst<GameMenu>()) {
        menu->Back();
      } else {
        Log::Warning(where() + "back: the scene has no menu");
      }
      return true;
    case ScriptCommand::Kind::TimeScale:
      scene.SetTimeScale(static_cast<float>(c.number));
      return true;
    case ScriptCommand::Kind::App:
      // Dereferenced without a test because Script::Parse has refused words that AppLifecycle
      // cannot parse; a command built another way must keep to that.
      if (!driver_.AppChange(*AppLifecycle::Parse(c.object))) {
        ended_ = true;
        return false;
      }
      return true;
    case ScriptCommand::Kind::Quit:
    case ScriptCommand::Kind::Abort:
      // Set before EndRun, whose argument is derived from it: quit passes true, abort false.
      aborted_ = c.kind == ScriptCommand::Kind::Abort;
      ended_ = true;
      driver_.EndRun(!aborted_);
      return false;
    case ScriptCommand::Kind::Tap: {
      SceneObject* o = scene.FindByPath(c.object);
      if (!o) {
        Log::Warning(where() + "tap: no object " + c.object);
        return true;
      }
      // Only the end of the run stops the script; a tap that could not be aimed is logged and
      // passed over.
      switch (TapObject(driver_, *o)) {
        case TapOutcome::Tapped: return true;
        case TapOutcome::RunEnded: return false;
        case TapOutcome::NoCamera: Log::Warning(where() + "tap: the scene has no camera"); return true;
        case TapOutcome::OffScreen:
          Log::Warning(where() + "tap: " + c.object + " is off screen; nothing happens");
          return true;
      }
      return true;
    }
    case ScriptCommand::Kind::Press:
      // Pointer commands written in a row with no frame between them are all seen by the same next
      // frame; a `frames 1` between press and release keeps them apart.
      driver_.PointerPress(At(c, 0));
      return true;
    case ScriptCommand::Kind::Move:
      driver_.PointerMove(At(c, 0));
      return true;
    case ScriptCommand::Kind::Release:
      driver_.PointerRelease(At(c, 0));
      return true;
    case ScriptCommand::Kind::Resize:
      driver_.Resize(At(c, 0));
      return true;
    case ScriptCommand::Kind::Drag: {
      Vec2 from = At(c, 0), to = At(c, 2);
      driver_.PointerPress(from);
      // The press gets a frame of its own, so the gesture begins at `from` before the pointer
      // moves.
      if (!driver_.ScriptFrame()) return false;
      // Rounded to the nearest frame and at least 1, so even a drag of 0 seconds moves to the end
      // point. Half a second at 0.02 a frame gives 25 moves; with the press and release frames the
      // drag runs 27.
      int frames = std::max(1, static_cast<int>(std::lround(c.number / driver_.ScriptFrameDt())));
      for (int i = 1; i <= frames; ++i) {
        driver_.PointerMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        if (!driver_.ScriptFrame()) return false;
      }
      driver_.PointerRelease(to);
      return driver_.ScriptFrame();
    }
    case ScriptCommand::Kind::Expect: {
      // Bytes that are not UTF-8 in the scene's texts must fail no check by aborting.
      JsonValue dump = JsonValue::parse(BuildStateDump(scene).dump(-1, ' ', false, JsonValue::error_handler_t::replace));
      // Points into `dump`, which therefore has to outlive the messages built below.
      const JsonValue* actual = JsonAtPath(dump, c.field);
      if (!actual) {
        // An absent field fails the check whatever the operator, so `!=` on a misspelt name does
        // not pass.
        failure_ = where() + "expect: the state has no field " + c.field;
        return false;
      }
      if (!CompareJson(*actual, c.op, c.value)) {
        failure_ = where() + "expect " + c.field + " " + c.op + " " + c.value.dump() + " failed: it is " + actual->dump();
        return false;
      }
      return true;
    }
  }
  return true;
}

}  // namespace hg
