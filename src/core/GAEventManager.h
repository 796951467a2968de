#pragma once
// Entry point for progression reports to the analytics service. For now a
// static forwarder to the scene's ProgressionClient service; the analytics
// start-up joins it later.
#include <string>

#include "platform/core/AnalyticsClients.h"

namespace hg {

class GAEventManager {
 public:
  /// Reports one progression event ("Level 3", Start or Complete) to the
  /// current scene's ProgressionClient; does nothing when there is none.
  static void LogLevel(ProgressionStatus status, const std::string& levelName);
};

}  // namespace hg
