#include "app/HeadlessHost.h"

#include <cmath>

#include "app/StateDump.h"
#include "platform/core/Log.h"
#include "platform/core/UiButton.h"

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
