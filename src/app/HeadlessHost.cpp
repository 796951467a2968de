#include "app/HeadlessHost.h"

#include <algorithm>
#include <cmath>

#include "app/StateDump.h"
#include "platform/core/Log.h"
#include "platform/core/UiButton.h"
#include "platform/view/Pointer.h"
#include "platform/view/ViewCamera.h"

namespace hg {
namespace {
constexpr double kEpsilon = 1e-9;
}

bool HeadlessHost::StepFrame() {
  if (ended_) return false;
  session_.Step(frameDt_);
  hostTime_ += frameDt_;
  if (limits_.seconds && hostTime_ + kEpsilon >= *limits_.seconds) ended_ = true;
  if (limits_.days && CurrentDayOf(session_.GetScene()) - startDay_ >= *limits_.days) ended_ = true;
  return !ended_;
}

bool HeadlessHost::Execute(const ScriptCommand& c, const Script& script) {
  auto where = [&] { return script.File() + ":" + std::to_string(c.line) + ": "; };
  Scene& scene = session_.GetScene();
  switch (c.kind) {
    case ScriptCommand::Kind::Wait: {
      double until = hostTime_ + c.number;
      while (hostTime_ + kEpsilon < until) {
        if (!StepFrame()) return false;
      }
      return true;
    }
    case ScriptCommand::Kind::Frames:
      for (long long i = 0; i < static_cast<long long>(c.number); ++i) {
        if (!StepFrame()) return false;
      }
      return true;
    case ScriptCommand::Kind::Click: {
      SceneObject* o = scene.FindByPath(c.object);
      UiButton* b = o ? o->GetComponent<UiButton>() : nullptr;
      if (!o) {
        Log::Warning(where() + "click: no object " + c.object);
      } else if (!b) {
        Log::Warning(where() + "click: " + c.object + " has no button");
      } else if (!b->Click()) {
        Log::Warning(where() + "click: " + c.object + " is not active or not interactable; nothing happens");
      }
      return true;
    }
    case ScriptCommand::Kind::TimeScale:
      scene.SetTimeScale(static_cast<float>(c.number));
      return true;
    case ScriptCommand::Kind::Quit:
      session_.Quit();
      ended_ = true;
      return false;
    case ScriptCommand::Kind::Abort:
      aborted_ = true;
      ended_ = true;
      return false;
    case ScriptCommand::Kind::Tap: {
      SceneObject* o = scene.FindByPath(c.object);
      ViewCamera* camera = ViewCamera::Main(scene);
      if (!o) {
        Log::Warning(where() + "tap: no object " + c.object);
        return true;
      }
      if (!camera) {
        Log::Warning(where() + "tap: the scene has no camera");
        return true;
      }
      Vec3 p = camera->WorldToScreenPoint(o->Node().Position());
      if (!camera->IsOnScreen(o->Node().Position())) {
        Log::Warning(where() + "tap: " + c.object + " is off screen; nothing happens");
        return true;
      }
      Pointer& pointer = Pointer::Of(scene);
      pointer.Press({p.x, p.y});
      if (!StepFrame()) return false;
      pointer.Release({p.x, p.y});
      return StepFrame();
    }
    case ScriptCommand::Kind::Press:
      Pointer::Of(scene).Press({static_cast<float>(c.args[0]), static_cast<float>(c.args[1])});
      return true;
    case ScriptCommand::Kind::Move:
      Pointer::Of(scene).Move({static_cast<float>(c.args[0]), static_cast<float>(c.args[1])});
      return true;
    case ScriptCommand::Kind::Release:
      Pointer::Of(scene).Release({static_cast<float>(c.args[0]), static_cast<float>(c.args[1])});
      return true;
    case ScriptCommand::Kind::Drag: {
      Pointer& pointer = Pointer::Of(scene);
      Vec2 from{static_cast<float>(c.args[0]), static_cast<float>(c.args[1])};
      Vec2 to{static_cast<float>(c.args[2]), static_cast<float>(c.args[3])};
      pointer.Press(from);
      if (!StepFrame()) return false;
      int frames = std::max(1, static_cast<int>(std::lround(c.number / frameDt_)));
      for (int i = 1; i <= frames; ++i) {
        pointer.Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
        if (!StepFrame()) return false;
      }
      pointer.Release(to);
      return StepFrame();
    }
    case ScriptCommand::Kind::Expect: {
      JsonValue dump = JsonValue::parse(BuildStateDump(scene).dump());
      const JsonValue* actual = JsonAtPath(dump, c.field);
      if (!actual) {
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

int HeadlessHost::Run(const Script* script, const Limits& limits) {
  limits_ = limits;
  startDay_ = CurrentDayOf(session_.GetScene());
  if (!script && !limits_.seconds && !limits_.days) limits_.days = 1;
  if (script) {
    for (const ScriptCommand& c : script->Commands()) {
      if (!Execute(c, *script)) break;
    }
  }
  if (failure_.empty() && !aborted_ && (limits_.seconds || limits_.days)) {
    while (StepFrame()) {
    }
  }
  if (!aborted_) session_.Quit();
  return failure_.empty() ? 0 : 1;
}

}  // namespace hg
