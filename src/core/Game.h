#pragma once
// The village clock: equal day and night phases counted down every frame,
// the HUD's day number and remaining seconds, the day and night lighting,
// the hub's dusk and dawn announcements and the progression reports.
#include <string>

#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Singleton.h"
#include "platform/scene/TextLabel.h"

namespace hg {

class Game : public Singleton<Game> {
 public:
  /// HUD label of the day number ("DAY 3").
  Ref<TextLabel> DayText;
  /// HUD label of the phase's remaining whole seconds ("00:9").
  Ref<TextLabel> TimeText;
  /// HUD object shown during the day.
  Ref<SceneObject> DayIndicator;
  /// HUD object shown during the night.
  Ref<SceneObject> NightIndicator;

 private:
  float dailyTime = 10;  // seconds of each phase, day and night alike (at most kMaxDailyTime)
  Ref<SceneObject> dayLight;
  Ref<SceneObject> nightLight;
  Ref<SceneObject> sun;  // the scene's sun; the cycle leaves it alone
  bool dayIsNow = true;

 public:
  /// The longest phase content may give, in seconds (0 or less switches every frame).
  static constexpr float kMaxDailyTime = 3600;
  /// The day counter, from 1; the save loader restores it before the first frame.
  int CurrentDay = 1;

  /// True during the day phase.
  bool DayIsNow() const { return dayIsNow; }
  /// Dawns since this clock started, counted even where CurrentDay can grow no more.
  long long Dawns() const { return dawns_; }

  void VisitFields(FieldVisitor& v) override;
  /// Shows the day, starts a full day phase and reports progression Start.
  void Start() override;
  /// Counts the phase down and switches at 0 or below (at most once per frame).
  void Update() override;

 private:
  /// "Level " and the current day, the progression name.
  std::string LevelName() const;
  /// The first-run flag of the scene's record holder (false, with a warning, when absent).
  bool FirstStartSet();
  void Dusk();
  void Dawn();

  float time = 0;  // remaining seconds of the current phase
  long long dawns_ = 0;
  Ref<Component> gameDataHolder_;  // the tutorial manager, once found
  // The countdown's text as last written and its whole seconds, so a frame
  // within the same second writes the same text without building it again.
  std::string shownTime_;
  long long shownSeconds_ = 0;
};

}  // namespace hg
