#pragma once
// Starts the progression analytics service when the scene is created and is
// the entry point for progression reports: the day/night cycle reports a
// Start at launch and a Complete at every phase switch.
//
// It stays in the game core because the cycle calls LogLevel; the reports go
// to the scene's ProgressionClient service, so the core needs nothing from
// the analytics folder.
#include <string>

#include "platform/scene/AnalyticsClients.h"
#include "platform/scene/Component.h"

namespace hg {

class GAEventManager : public Component {
 public:
  /// Initialises the scene's ProgressionClient (it reads its own
  /// configuration); nothing when the host registered none.
  void Awake() override;

  /// Reports one progression event ("Level 3", Start or Complete) to the
  /// current scene's ProgressionClient; does nothing when there is none.
  static void LogLevel(ProgressionStatus status, const std::string& levelName);
};

}  // namespace hg
