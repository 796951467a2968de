/*
 * Names the four text lists for a field visitor, so the pages' lines can come from content.
 */
#include "menu/MenuTexts.h"

namespace hg {

void MenuTexts::VisitFields(FieldVisitor& v) {
  v.Field("HelpDayNight", HelpDayNight);
  v.Field("HelpBuildings", HelpBuildings);
  v.Field("HelpControls", HelpControls);
  v.Field("Credits", Credits);
}

}  // namespace hg
