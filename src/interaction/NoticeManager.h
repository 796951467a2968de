#pragma once
// Every tap answers. A tap the game refuses (a site without the wood, a
// building at work, a greyed button, touch held by the tutorial or the
// first night) is answered in its own frame: what was tapped shakes, the
// "tap_denied" event carries the object and the reason to the denied cue
// and the run's journal, a light haptic tick follows where vibration is on,
// and a toast tells the player what is missing. The same toast says what
// the first night and the first dawn bring.
//
// Content: toast and toastTitle (the toast's line and its heading, two
// TextLabels under one object, which is shown while the toast is).
#include <string>
#include <vector>

#include "platform/scene/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/TextLabel.h"

namespace hg {

class NoticeManager : public Singleton<NoticeManager> {
 public:
  static constexpr double kToastSeconds = 2.5;
  static constexpr double kAnnouncementSeconds = 6;
  static constexpr double kShakeSeconds = 0.35;
  static constexpr float kShakeHz = 14;
  /// Shake sizes: world units for things in the village, dp for the interface.
  static constexpr float kWorldShake = 0.3f, kScreenShake = 8;

  /// The manager of `scene`, or nullptr (no warning: a scene without one answers nothing).
  static NoticeManager* In(const Scene& scene);

  /// Answers a refused tap on `object` (a name the player knows, for the
  /// journal) with `reason` (the toast's words): the shake of `shaken` (may
  /// be null) by `amplitude` (see kWorldShake), the event, the tick and the
  /// toast. One answer a frame: a second refusal in the same frame is dropped.
  void Deny(SceneObject* shaken, float amplitude, const std::string& object, const std::string& reason);
  /// A tap refused while touch is off: the reason is the tutorial's
  /// (what to tap, or how long the first night holds touch) or the open panel.
  void DenyWhileTouchOff(SceneObject* shaken, float amplitude, const std::string& object);
  /// Shows `text` under `title` in the toast for `seconds` of game time.
  void Announce(const std::string& title, const std::string& text, double seconds = kAnnouncementSeconds);
  /// The toast's text while it is shown, else empty.
  std::string Toast() const;
  /// True while `object` shakes.
  bool Shaking(const SceneObject& object) const;

  void VisitFields(FieldVisitor& v) override;
  /// Hides the toast; listens for the first dusk and the first dawn.
  void Awake() override;
  /// The toast's time and the shakes.
  void Update() override;
  void OnDestroy() override;

 private:
  struct Shake {
    Ref<SceneObject> object;
    Vec3 origin;
    double startedAt = 0;
    float amplitude = 0;
  };
  void OnNightStart();
  void OnDayStart();
  void StartShake(SceneObject& object, float amplitude);
  void EndShake(Shake& shake);

  void ShowToast(bool shown);

  Ref<TextLabel> toast;
  Ref<TextLabel> toastTitle;
  double toastEndsAt_ = -1;
  long long deniedFrame_ = -1;
  std::vector<Shake> shakes_;
  bool subscribed_ = false;
};

}  // namespace hg
