/*
 * Hands the authored stage models to SkinLevels, which picks the one to show.
 */
#include "scenery/ChangeSkinComponent.h"

#include "scenery/SkinLevels.h"

namespace hg {

void ChangeSkinComponent::ShowSkinAtLevel(int level) { SkinLevels::ShowBuildingSkin(skins, level); }

void ChangeSkinComponent::VisitFields(FieldVisitor& v) { v.Field("skins", skins); }

}  // namespace hg
