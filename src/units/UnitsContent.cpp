#include "units/HitFeedback.h"
#include "units/UnitsContent.h"

#include "platform/scene/ComponentRegistry.h"
#include "units/AnimDriver.h"
#include "units/BilldboardComponent.h"
#include "units/ChangeSkinComponent.h"
#include "units/Citizen.h"
#include "units/CitizenData.h"
#include "units/DefaultPositionComponent.h"
#include "units/GameTree.h"
#include "units/MoveComponent.h"
#include "units/PlusOneCoin.h"
#include "units/ShowEffectComponent.h"
#include "units/TreeData.h"

namespace hg {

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
  registry.AddTuning<TreeData>("TreeData");
  registry.AddTuning<CitizenData>("CitizenData");
}

}  // namespace hg
