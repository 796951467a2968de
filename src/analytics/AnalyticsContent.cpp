/*
 * Registers three analytics components under text names identical to their class names, which is
 * how content data can refer to them.
 */
#include "analytics/AnalyticsContent.h"

#include "analytics/AnalyticsEventManager.h"
#include "analytics/FacebookSingleton.h"
#include "core/GAEventManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace hg {

void RegisterAnalyticsContent(ComponentRegistry& registry) {
  registry.Add<GAEventManager>("GAEventManager");
  registry.Add<AnalyticsEventManager>("AnalyticsEventManager");
  registry.Add<FacebookSingleton>("FacebookSingleton");
}

}  // namespace hg
