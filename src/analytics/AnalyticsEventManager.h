#pragma once
// Turns the level signals into the custom events "level_start" and
// "level_finish" and delivers each to the event metrics service and the
// social network's SDK (the scene's MetricsClient and SocialClient).
//
// One manager lives for the whole application: the first one registers
// itself, becomes a root object and survives scene changes; a later one asks
// for its own object's destruction at the end of the frame and never listens.
#include <string>

#include "platform/scene/AnalyticsClients.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace hg {

class AnalyticsEventManager : public Component {
 public:
  /// The registered manager, or nullptr (none yet, or it was destroyed).
  static AnalyticsEventManager* Instance() { return instance.Get(); }

  /// Registers this manager, detaches its object to the root and marks it to
  /// survive scene changes; a duplicate requests its own object's destruction.
  void Awake() override;
  /// The registered manager starts listening to both level signals (order 0).
  void Start() override;

 private:
  void ReportLevelStart(int lvlNum);
  void ReportLevelFinish(int lvlNum, int timeTtl, bool ifWin);
  /// Metrics report, metrics flush, then the social app event, in that order;
  /// a service the host did not register is skipped.
  void SendEvent(const std::string& eventId, const EventParams& params);

  static inline Ref<AnalyticsEventManager> instance;
};

}  // namespace hg
