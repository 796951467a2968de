/*
 * Answers refused taps and announces the first dusk and dawn through one shared toast. Deny starts
 * a shake, emits the event, ticks the vibration and ends in Announce, which sets the text and the
 * end time; Update later hides the toast and moves the shaken objects. Each shake stores the
 * object's rest position, and every way a shake ends must put it back there.
 */
#include "interaction/NoticeManager.h"

#include <algorithm>
#include <cmath>

#include "core/EventManager.h"
#include "core/Game.h"
#include "core/GameEventFeed.h"
#include "interaction/TutorialManager.h"
#include "interaction/VibrationManager.h"
#include "platform/scene/MotionPreference.h"
#include "platform/scene/Scene.h"

namespace hg {
namespace {
constexpr float kTwoPi = 6.2831853f;
}  // namespace

NoticeManager* NoticeManager::In(const Scene& scene) { return scene.FindFirst<NoticeManager>(); }

void NoticeManager::VisitFields(FieldVisitor& v) {
  v.Field("toast", toast);
  v.Field("toastTitle", toastTitle);
}

void NoticeManager::ShowToast(bool shown) {
  if (!toast) return;
  // The label's parent is switched when there is one, so the heading beside it shows and hides
  // too; a label without a parent is switched alone.
  SceneObject* box = toast->Object().Node().Parent();
  (box ? *box : toast->Object()).SetActive(shown);
}

void NoticeManager::Awake() {
  ShowToast(false);
  if (auto* hub = EventManager::Instance()) {
    hub->onNightStart().Subscribe(this, &NoticeManager::OnNightStart);
    hub->onDayStart().Subscribe(this, &NoticeManager::OnDayStart);
    subscribed_ = true;
  }
}

void NoticeManager::OnDestroy() {
  // Objects still in mid-shake go back to rest before the list that remembers their positions is
  // cleared.
  for (Shake& s : shakes_) EndShake(s);
  shakes_.clear();
  if (!subscribed_) return;
  // Looked up afresh, because the hub may already be gone when this component is destroyed.
  if (auto* hub = GetScene().FindFirst<EventManager>()) {
    hub->onNightStart().Unsubscribe(this, &NoticeManager::OnNightStart);
    hub->onDayStart().Unsubscribe(this, &NoticeManager::OnDayStart);
  }
}

void NoticeManager::OnNightStart() {
  const Game* game = GetScene().FindFirst<Game>();
  if (game && game->CurrentDay == 1) Announce("Night falls", "The warriors wake to hold the village; the citizens sleep till dawn");
}

void NoticeManager::OnDayStart() {
  // The day counter has risen already: the village's first dawn starts day 2.
  const Game* game = GetScene().FindFirst<Game>();
  if (game && game->CurrentDay == 2) Announce("Dawn", "The enemies are gone; the warriors rest and the citizens go back to work");
}

void NoticeManager::Deny(SceneObject* shaken, float amplitude, const std::string& object, const std::string& reason) {
  const long long frame = GetScene().Time().frame;
  // The first refusal of a frame wins, so its reason is the one shown. The initial -1 matches no
  // real frame, which lets the very first refusal through.
  if (frame == deniedFrame_) return;
  deniedFrame_ = frame;
  if (shaken) StartShake(*shaken, amplitude);
  GameEvent denied{GameEventKind::TapDenied, shaken ? shaken->Node().Position() : Vec3{}, object};
  denied.reason = reason;
  GameEventFeed::Emit(GetScene(), denied);
  if (auto* vibration = GetScene().FindFirst<VibrationManager>()) vibration->Tick();
  Announce("Not yet", reason, kToastSeconds);
}

void NoticeManager::DenyWhileTouchOff(SceneObject* shaken, float amplitude, const std::string& object) {
  const TutorialManager* tutorial = GetScene().FindFirst<TutorialManager>();
  Deny(shaken, amplitude, object, tutorial ? tutorial->TouchWaitReason() : "Close the open panel first");
}

void NoticeManager::Announce(const std::string& title, const std::string& text, double seconds) {
  if (!toast) return;
  toast->SetText(text);
  if (toastTitle) toastTitle->SetText(title);
  ShowToast(true);
  // There is no queue: a new text replaces the one on show and restarts the clock, so a refusal
  // cuts a six-second announcement down to its own 2.5 seconds.
  toastEndsAt_ = Now() + seconds;
}

std::string NoticeManager::Toast() const {
  // Asks the whole hierarchy, so a toast under a hidden parent also counts as not shown.
  if (!toast || !toast->Object().ActiveInHierarchy()) return {};
  return toast->Text();
}

bool NoticeManager::Shaking(const SceneObject& object) const {
  return std::any_of(shakes_.begin(), shakes_.end(), [&](const Shake& s) { return s.object.Get() == &object; });
}

void NoticeManager::StartShake(SceneObject& object, float amplitude) {
  // Still for a player who asked for less motion; the toast and the cue say it all.
  if (MotionPreference::ReducedIn(GetScene())) return;
  for (Shake& s : shakes_) {
    if (s.object.Get() == &object) {
      s.startedAt = Now();  // shaken again: from its rest place, not from where the shake has it
      s.amplitude = amplitude;
      return;
    }
  }
  // The position is read while the object is at rest and has no entry yet. A second entry for it
  // would take a displaced position as its origin and leave the object there.
  shakes_.push_back({Ref<SceneObject>(object), object.Node().LocalPosition(), Now(), amplitude});
}

void NoticeManager::EndShake(Shake& shake) {
  if (SceneObject* o = shake.object.Get()) o->Node().SetLocalPosition(shake.origin);
}

void NoticeManager::Update() {
  // A negative end time means no toast is waiting to be hidden.
  if (toastEndsAt_ >= 0 && Now() >= toastEndsAt_) {
    toastEndsAt_ = -1;
    ShowToast(false);
  }
  const double now = Now();
  for (Shake& s : shakes_) {
    SceneObject* o = s.object.Get();
    if (!o) continue;
    const double t = now - s.startedAt;
    if (t >= kShakeSeconds) {
      // Sets the exact rest position, since the last offset drawn is rarely zero.
      EndShake(s);
      continue;
    }
    // Side to side, dying away over the shake.
    const float fade = 1.f - static_cast<float>(t / kShakeSeconds);
    // With amplitude 0.3 at t = 0.125 s, the fade is about 0.64 and the sine has run 1.75 turns to
    // -1, giving an offset near -0.19. It is added to the stored origin, not to the current
    // position, so offsets never build up.
    const float dx = s.amplitude * fade * std::sin(static_cast<float>(t) * kTwoPi * kShakeHz);
    o->Node().SetLocalPosition(s.origin + Vec3{dx, 0, 0});
  }
  // Tests the same `now` as the loop above, so a shake dropped for its age has just been put back
  // to rest; entries whose object is gone leave here too.
  shakes_.erase(std::remove_if(shakes_.begin(), shakes_.end(),
                               [&](const Shake& s) { return !s.object || now - s.startedAt >= kShakeSeconds; }),
                shakes_.end());
}

}  // namespace hg
