#include "app/HeadlessHost.h"

#include "app/ScriptPlayer.h"
#include "platform/core/UiButton.h"
#include "platform/view/Pointer.h"

namespace hg {
namespace {
constexpr double kEpsilon = 1e-9;
}

bool HeadlessHost::ScriptFrame() {
  if (ended_) return false;
  session_.Step(frameDt_);
  if (sound_) sound_->Frame(frameDt_);
  hostTime_ += frameDt_;
  if (limits_.seconds && hostTime_ + kEpsilon >= *limits_.seconds) ended_ = true;
  if (limits_.days && days_.DawnsSinceStart() >= *limits_.days) ended_ = true;
  return !ended_;
}

void HeadlessHost::PointerPress(Vec2 at) { Pointer::Of(session_.GetScene()).Press(at); }
void HeadlessHost::PointerMove(Vec2 at) { Pointer::Of(session_.GetScene()).Move(at); }
void HeadlessHost::PointerRelease(Vec2 at) { Pointer::Of(session_.GetScene()).Release(at); }

bool HeadlessHost::ClickButton(UiButton& button) {
  button.Click();
  return true;
}

void HeadlessHost::EndRun(bool quit) {
  if (quit) session_.Quit();
  ended_ = true;
}

int HeadlessHost::Run(const Script* script, const Limits& limits) {
  limits_ = limits;
  days_.MarkStart();
  if (!script && !limits_.seconds && !limits_.days) limits_.days = 1;
  bool aborted = false;
  if (script) {
    ScriptPlayer player(*this);
    player.Play(*script);
    failure_ = player.Failure();
    aborted = player.Aborted();
  }
  if (failure_.empty() && !aborted && (limits_.seconds || limits_.days)) {
    while (ScriptFrame()) {
    }
  }
  if (!aborted) session_.Quit();  // once per session; a script's quit already ran it
  return failure_.empty() ? 0 : 1;
}

}  // namespace hg
