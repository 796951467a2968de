/*
 * Makes ViewCamera available to content under that name in the caller's registry.
 */
#include "platform/view/ViewContent.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/view/ViewCamera.h"

namespace hg {

void RegisterViewContent(ComponentRegistry& registry) { registry.Add<ViewCamera>("ViewCamera"); }

}  // namespace hg
