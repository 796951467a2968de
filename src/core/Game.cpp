#include "core/Game.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "core/EventManager.h"
#include "core/GAEventManager.h"
#include "core/GameData.h"
#include "core/GameEventFeed.h"
#include "core/IGameDataHolder.h"
#include "platform/scene/Log.h"
#include "platform/scene/Scene.h"

namespace hg {
namespace {

void SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* o = object.Get()) o->SetActive(active);
}

void SetText(const Ref<TextLabel>& label, const std::string& text) {
  if (TextLabel* l = label.Get()) l->SetText(text);
}

// Truncation toward zero that stays defined for any authored phase length.
long long WholeSeconds(float seconds) {
  if (std::isnan(seconds)) return 0;
  constexpr double limit = static_cast<double>(std::numeric_limits<long long>::max() / 2);
  double s = std::trunc(static_cast<double>(seconds));
  if (s > limit) return static_cast<long long>(limit);
  if (s < -limit) return static_cast<long long>(-limit);
  return static_cast<long long>(s);
}

}  // namespace

void Game::VisitFields(FieldVisitor& v) {
  v.Field("DayText", DayText);
  v.Field("TimeText", TimeText);
  v.Field("DayIndicator", DayIndicator);
  v.Field("NightIndicator", NightIndicator);
  v.Field("dailyTime", dailyTime);
  // The countdown is a float: past an hour its steps grow coarser than a
  // frame's time (past 2^19 s it stops), and an hour-long phase is no game.
  v.Require("dailyTime", dailyTime <= kMaxDailyTime,
            "must be at most 3600 seconds, got " + (std::ostringstream() << dailyTime).str());
  v.Field("dayLight", dayLight);
  v.Field("nightLight", nightLight);
  v.Field("sun", sun);
  v.Field("CurrentDay", CurrentDay);
}

std::string Game::LevelName() const { return "Level " + std::to_string(CurrentDay); }

void Game::Start() {
  // Runs after every creation step, so CurrentDay is the restored one. The
  // lights are authored in their day setup and left alone here.
  SetActive(DayIndicator, true);
  SetActive(NightIndicator, false);
  SetText(DayText, "DAY " + std::to_string(CurrentDay));
  time = dailyTime;
  GAEventManager::LogLevel(ProgressionStatus::Start, LevelName());
}

void Game::Update() {
  time -= DeltaTime();
  if (TextLabel* label = TimeText.Get()) {
    const long long seconds = WholeSeconds(time);
    if (shownTime_.empty() || seconds != shownSeconds_) {
      shownTime_ = "00:" + std::to_string(seconds);
      shownSeconds_ = seconds;
    }
    if (label->Text() != shownTime_) label->SetText(shownTime_);
  }
  if (time > 0) return;

  // The level that just ended a phase; the dawn increment comes after.
  GAEventManager::LogLevel(ProgressionStatus::Complete, LevelName());
  const bool dayEnded = dayIsNow;
  dayIsNow = !dayIsNow;
  time = dailyTime;  // any overshoot below zero is dropped
  if (dayEnded) {
    Dusk();
  } else {
    Dawn();
  }
  Log::Info("Day changed");
}

void Game::Dusk() {
  // The tutorial's first-night step must run before any night subscriber.
  EventManager* hub = EventManager::Instance();
  if (FirstStartSet() && hub) hub->FirstNightStartEvent();
  SetActive(dayLight, false);
  SetActive(nightLight, true);
  SetActive(DayIndicator, false);
  SetActive(NightIndicator, true);
  GameEventFeed::Emit(GetScene(), {GameEventKind::NightStarted, {}, "", CurrentDay});
  if (hub) hub->NightStartEvent();
}

void Game::Dawn() {
  SetActive(dayLight, true);
  SetActive(nightLight, false);
  SetActive(DayIndicator, true);
  SetActive(NightIndicator, false);
  ++dawns_;
  if (CurrentDay < std::numeric_limits<int>::max()) ++CurrentDay;  // a corrupt save must not overflow it
  SetText(DayText, "DAY " + std::to_string(CurrentDay));
  // Subscribers (the dawn save among them) see the new day number.
  GameEventFeed::Emit(GetScene(), {GameEventKind::DayStarted, {}, "", CurrentDay});
  if (EventManager* hub = EventManager::Instance()) hub->DayStartEvent();
}

bool Game::FirstStartSet() {
  // Remembered like a scene singleton: searched again only once it is gone.
  if (!gameDataHolder_) {
    if (auto* holder = GetScene().FindFirst<IGameDataHolder>()) gameDataHolder_.Set(dynamic_cast<Component*>(holder));
  }
  auto* holder = dynamic_cast<IGameDataHolder*>(gameDataHolder_.Get());
  if (!holder) {
    Log::Warning("Can't find object of type: TutorialManager");
    return false;
  }
  const GameData* data = holder->HeldGameData();
  if (!data) {
    Log::Warning("TutorialManager has no GameData record; the first-night event is skipped");
    return false;
  }
  return data->FirstStart;
}

}  // namespace hg
