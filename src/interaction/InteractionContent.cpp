/*
 * Ties the layer's component classes to the strings content uses for them; a string changed here
 * no longer matches content that still carries the old one.
 */
#include "interaction/InteractionContent.h"

#include "interaction/CameraController.h"
#include "interaction/InteractiveComponent.h"
#include "interaction/NoticeManager.h"
#include "interaction/TutorialManager.h"
#include "interaction/VibrationManager.h"

namespace hg {

void RegisterInteractionContent(ComponentRegistry& registry) {
  registry.Add<InteractiveComponent>("InteractiveComponent");
  registry.Add<VibrationManager>("VibrationManager");
  registry.Add<TutorialManager>("TutorialManager");
  registry.Add<CameraController>("CameraController");
  registry.Add<NoticeManager>("NoticeManager");
}

}  // namespace hg
