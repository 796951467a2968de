#include "analytics/AnalyticsEventManager.h"

#include "analytics/LevelFinishSignal.h"
#include "analytics/LevelStartSignal.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/SceneObject.h"

namespace hg {

void AnalyticsEventManager::Awake() {
  if (instance) {
    // Deferred, unlike the other singletons: the duplicate lives out this frame.
    GetScene().Destroy(Object());
    return;
  }
  instance.Set(this);
  Node().SetParent(nullptr, true);
  Object().MarkDontDestroyOnLoad();
}

void AnalyticsEventManager::Start() {
  // A duplicate still alive in its first frame must not listen too, or every
  // event would be delivered twice.
  if (instance.Get() != this) return;
  // The signals are global and outlive any scene: the listeners drop out by
  // themselves once this manager is destroyed instead of calling into it.
  LevelStartSignal::Instance().AddListener(
      WeakToken(), [this](int lvlNum) { ReportLevelStart(lvlNum); }, 0);
  LevelFinishSignal::Instance().AddListener(
      WeakToken(), [this](int lvlNum, int timeTtl, bool ifWin) { ReportLevelFinish(lvlNum, timeTtl, ifWin); }, 0);
}

void AnalyticsEventManager::ReportLevelStart(int lvlNum) {
  EventParams params;
  params.emplace_back("level_number", lvlNum);
  SendEvent("level_start", params);
}

void AnalyticsEventManager::ReportLevelFinish(int lvlNum, int timeTtl, bool ifWin) {
  EventParams params;
  params.emplace_back("level_number", lvlNum);
  params.emplace_back("time", timeTtl);
  params.emplace_back("result", std::string(ifWin ? "win" : "lose"));
  SendEvent("level_finish", params);
}

void AnalyticsEventManager::SendEvent(const std::string& eventId, const EventParams& params) {
  Scene& scene = GetScene();
  if (auto* metrics = scene.GetService<MetricsClient>()) {
    metrics->ReportEvent(eventId, params);
    metrics->Flush();
  }
  if (auto* social = scene.GetService<SocialClient>()) social->LogAppEvent(eventId, params);
}

}  // namespace hg
