#include "analytics/AnalyticsContent.h"

#include "platform/core/ComponentRegistry.h"

namespace hg {

void RegisterAnalyticsContent(ComponentRegistry& /*registry*/) {}

}  // namespace hg
