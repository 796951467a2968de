/*
 * Ties type names to the component and tuning classes of units and shared scenery, so that content
 * can ask for them by name. One call on a registry adds them all.
 */
#include "scenery/HitFeedback.h"
#include "units/UnitsContent.h"

#include "platform/scene/ComponentRegistry.h"
#include "scenery/AnimDriver.h"
#include "scenery/BilldboardComponent.h"
#include "scenery/ChangeSkinComponent.h"
#include "units/Citizen.h"
#include "units/CitizenData.h"
#include "scenery/DefaultPositionComponent.h"
#include "units/GameTree.h"
#include "scenery/MoveComponent.h"
#include "scenery/PlusOneCoin.h"
#include "scenery/ShowEffectComponent.h"
#include "units/TreeData.h"

namespace hg {

// The strings are what content refers to, so a renamed class must keep its string.
void RegisterUnitsContent(ComponentRegistry& registry) {
  // Trees, citizens and the small components units and buildings share.
  registry.Add<GameTree>("GameTree");
  registry.Add<Citizen>("Citizen");
  registry.Add<AnimDriver>("AnimDriver");
  registry.Add<HitFeedback>("HitFeedback");
  registry.Add<ChangeSkinComponent>("ChangeSkinComponent");
  registry.Add<DefaultPositionComponent>("DefaultPositionComponent");
  registry.Add<MoveComponent>("MoveComponent");
  registry.Add<ShowEffectComponent>("ShowEffectComponent");
  registry.Add<BilldboardComponent>("BilldboardComponent");
  registry.Add<PlusOneCoin>("PlusOneCoin");
  // Tuning records derive from TuningAsset, not Component, and so go through AddTuning.
  registry.AddTuning<TreeData>("TreeData");
  registry.AddTuning<CitizenData>("CitizenData");
}

}  // namespace hg
